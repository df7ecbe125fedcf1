#pragma once

// Old Bram of the city, whose beard was singed off: talking to him asks whether the hero will grow
// it back, and the willing answer gives and starts the mission "Grow Bram's beard". Its one step is
// the beard scene: the hero stands frozen before him while the camera looks at his jaw from three
// stations in turn (left, chin, right); pouring (the light attack on the keyboard, jump on a pad)
// under the cursor grows the hairs there, and once enough has grown the interact button moves the
// camera on. After the third station the mission is complete. The log tells each station offered
// and each move, and the end.

#include "engine/core/math.h"

class MissionData;

namespace veyran::content {

inline constexpr const char* kCityBeardMission = "Missions/GrowBramsBeard";
inline constexpr const char* kCityBeardGiverName = "Bram";
// West of the road through the city, clear of the chase up its west side; he faces south (-z).
inline constexpr engine::Vector3 kCityBeardPlace{-15, 0, 140};
inline constexpr float kCityBeardFaceHeight = 1.6f;  // metres above his feet
inline constexpr int kCityBeardHairsPerStation = 20;

// The mission with its step, made on first need and found again after.
MissionData* CityBeardMission();

// Bram at `feet` facing -z, with his conversation, and the mission's step set to the beard scene
// before him.
void BuildCityBeard(const engine::Vector3& feet = kCityBeardPlace);

}  // namespace veyran::content
