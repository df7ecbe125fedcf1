#pragma once

// The forest's short story. A ranger stands beside the road north of the clearing; talking to her
// (the interact button) asks whether the hero will clear the grunt camp up the road, and the willing
// answer gives and starts the mission "Clear the forest camp". Its first step is met by the custom
// value "Forest.CampFound", set by a trigger volume across the road short of the camp (the same
// crossing wakes the camp); its second by "Forest.CampCleared", set when the camp's spawn group is
// defeated. The completion pays kForestStoryCoins coins into the purse, and the ranger phones a
// couple of seconds later to thank him: the call's custom value "Forest.RangerCall" stays 1 from the
// call's queueing until its conversation has been had, so a game saved with the call unanswered
// rings again when it is continued (the game scene's CellPhoneSaver reads the pair).

#include "engine/core/math.h"

class MissionData;
namespace engine {
class Prefab;
}

namespace veyran::content {

inline constexpr const char* kForestMission = "Missions/ClearTheForestCamp";
inline constexpr const char* kForestCampFound = "Forest.CampFound";
inline constexpr const char* kForestCampCleared = "Forest.CampCleared";
inline constexpr const char* kForestRangerCall = "Forest.RangerCall";
inline constexpr int kForestStoryCoins = 30;
inline constexpr float kForestRangerCallDelay = 2;  // game seconds from the completion to the ring

inline constexpr engine::Vector3 kForestRangerPlace{1.2f, 0, 12};  // beside the road, facing it
inline constexpr float kForestCampEdgeZ = 30;                      // the trigger volume across the road
inline constexpr engine::Vector3 kForestCampPlace{0, 0, 46};       // the middle of the grunts' row
// The camp's ground, from the volume across the road to past its far tents: its sounds play in it.
inline constexpr engine::Vector3 kForestCampAreaCentre{0, 2, 46};
inline constexpr engine::Vector3 kForestCampAreaSize{40, 4, 32};

// The mission with its two steps, made on first need and found again after.
MissionData* ForestMission();

// The ranger's call after the errand: her thanks, then the call's custom value back to 0, saved at
// once. Made on first need and found again after.
engine::Prefab* ForestRangerCall();

// The ranger, the camp's edge, the camp and the story's watchers, at their places in the forest.
void BuildForestStory();

}  // namespace veyran::content
