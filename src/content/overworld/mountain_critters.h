#pragma once

// The critters' glade on the mountain's east side, north of the fountain and well off the road:
// three frogs, two puffball mushrooms that hop in steady hops and puff a spore cloud at a player who
// comes near, and a frog that wears a pedestrian's body. Each flees the nearer player in random
// hops once he is within 15 m, on the critters' own random stream.

#include <array>

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr engine::Vector3 kMountainCrittersPlace{20, 0, 232};  // the glade's centre
inline constexpr const char* kCritterJumpSound = "event:/Critters/FrogJump";
inline constexpr const char* kSporeCloudName = "Spore Cloud";
inline constexpr float kSporeThreatDistance = 3;  // metres from a puffball that make it puff

// Where each critter of the glade starts, relative to its centre; their names say their kinds.
struct CritterPlace {
    const char* name;
    engine::Vector3 local;
};
inline constexpr std::array<CritterPlace, 3> kGladeFrogs{
    {{"Glade Frog 1", {-3, 0, 0}}, {"Glade Frog 2", {0, 0, 3}}, {"Glade Frog 3", {3, 0, -1}}}};
inline constexpr std::array<CritterPlace, 2> kGladePuffballs{
    {{"Glade Puffball 1", {-4, 0, 5}}, {"Glade Puffball 2", {4, 0, 5}}}};
inline constexpr CritterPlace kGladeFrogman{"Glade Frogman", {0, 0, -5}};

// The glade's critters around `place` (their feet on the ground there).
void BuildMountainCritters(const engine::Vector3& place = kMountainCrittersPlace);

}  // namespace veyran::content
