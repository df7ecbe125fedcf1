#pragma once

// The mole garden on the mountain's west foot, off the pass, and Gardener Hild beside it: talking to
// her asks whether the hero will chase the mole out of her garden, and the willing answer gives and
// starts the mission "Whack the garden mole", whose one step is the mole game: a mole pops up at one
// of three holes and ducks once the hero stands in the garden and it has been up its while; each
// duck counts as a whack, and the third whack wins the game and completes the mission. The log tells
// each rise and each whack.

#include "engine/core/math.h"

class MissionData;

namespace veyran::content {

inline constexpr engine::Vector3 kMountainWhackamolePlace{-25, 0, 175};  // the garden's centre
inline constexpr int kMountainWhackamoleWin = 3;                         // whacks that win
inline constexpr const char* kWhackamoleRiseSound = "event:/Mountain/Mole/Rise";
inline constexpr const char* kWhackamoleSinkSound = "event:/Mountain/Mole/Sink";
inline constexpr const char* kMountainWhackamoleMission = "Missions/WhackTheGardenMole";
inline constexpr const char* kWhackamoleGiverName = "Gardener Hild";
inline constexpr engine::Vector3 kWhackamoleGiverOffset{1.2f, 0,
                                                        -7};  // from the garden's centre: by its gate

// The mission with its step, made on first need and found again after.
MissionData* MountainWhackamoleMission();

// Gardener Hild by the garden centred at `place`, with her conversation, and the mission's step set
// to the garden's game: the holes, the mole, its garden volume, its sounds and its score.
void BuildMountainWhackamole(const engine::Vector3& place = kMountainWhackamolePlace);

}  // namespace veyran::content
