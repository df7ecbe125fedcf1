#pragma once

// Professor Quill's goo, on the city's west side: talking to him asks whether the hero will heat
// his experiment, and the willing answer gives and starts the mission "Heat the professor's goo".
// Its one step is the apparatus north of him: a glass pipe on stands with two burners under it.
// Blobs of goo flow along the pipe, the first 3 s in and one every 17 to 22 s after; each lit burner
// a blob passes over heats it one level (the fire form's stream lights them, and they burn on), and
// a blob scores its levels as it leaves, or costs a point when cold. 45 s after a round begins the
// experiment is over: a score of 4 completes the mission, a lower one starts a new round. The log
// tells each burner lit, each round, each blob scored and the win.

#include "engine/core/math.h"

class MissionData;

namespace veyran::content {

inline constexpr const char* kCityExperimentMission = "Missions/HeatTheProfessorsGoo";
inline constexpr const char* kCityExperimentGiverName = "Professor Quill";
// The apparatus's foot: a few steps west of the road through the city, between it and the cats'
// streets. The professor stands just east of it, facing west across the way up to it.
inline constexpr engine::Vector3 kCityExperimentPlace{-8, 0, 100};
inline constexpr engine::Vector3 kCityExperimentGiver{1.2f, 0, 0};  // from the place
// The pipe runs north from 2 m to 8 m past the place, 1.4 m up; its burners stand under it at four
// and eight tenths of its length, farther apart than a burner's reach, so each heats one level.
inline constexpr engine::Vector3 kCityExperimentPipeFrom{0, 1.4f, 2}, kCityExperimentPipeTo{0, 1.4f, 8};
inline constexpr float kCityExperimentBurnAt[2] = {0.4f, 0.8f};
inline constexpr int kCityExperimentScoreNeeded = 4;
inline constexpr float kCityExperimentRound = 45;  // game seconds from a round's start to its end

// The mission with its step, made on first need and found again after.
MissionData* CityExperimentMission();

// The professor beside `place`, with his conversation, and the mission's step set to the apparatus.
void BuildCityExperiment(const engine::Vector3& place = kCityExperimentPlace);

}  // namespace veyran::content
