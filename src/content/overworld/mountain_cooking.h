#pragma once

// The Boglings' kitchen on the mountain's west side, between the mole garden and the pass: Grubble
// the Bogling cook asks whether the hero will cook for his clan, and the willing answer gives and
// starts the mission "The Boglings' stew". Its one step is the cooking game laid out along a path
// north of him: a bucket appears in front of him; the strong form lifts it and carries it past the
// berry bush and the toadstool patch (interact at each adds that ingredient), into the pot at the
// path's end (interact pours, and the bucket is thrown in); the fire form lights the fire under the
// pot, and the pot gives a burst of coins. The third new recipe wins: Grubble asks whether the
// hero cooks on, and the answer "I'm done" completes the mission. The log tells every step.

#include "engine/core/math.h"

class MissionData;

namespace veyran::content {

inline constexpr const char* kMountainCookingMission = "Missions/BoglingsStew";
inline constexpr const char* kMountainCookingGiverName = "Grubble";
// Where the hero stands to talk to Grubble and where a bucket first waits before him; the path
// runs north (+z) from here. West of the pass's foot, clear of the mole garden to the south.
inline constexpr engine::Vector3 kMountainCookingPlace{-32, 0, 195};
// Along the path, from the place: the bucket, the two ingredient stations (off to the east side
// of the path) and the pot across its end.
inline constexpr engine::Vector3 kCookingGiverOffset{1.0f, 0, 1.5f};
inline constexpr engine::Vector3 kCookingBucketOffset{0, 0.25f, 2.0f};
inline constexpr engine::Vector3 kCookingBerriesOffset{1.2f, 0, 5.0f};
inline constexpr engine::Vector3 kCookingToadstoolsOffset{1.2f, 0, 8.0f};
inline constexpr engine::Vector3 kCookingPotOffset{0, 0.5f, 13.5f};

// The mission with its step, made on first need and found again after.
MissionData* MountainCookingMission();

// Grubble beside `place` with his conversation, and the mission's step set to the kitchen.
void BuildMountainCooking(const engine::Vector3& place = kMountainCookingPlace);

}  // namespace veyran::content
