#pragma once

// The city's crowd: the pedestrian bodies of the pool (one template each, listed in the NPC
// database, which loads with the game's assets) and the walkways of the city's sub-scene that take
// them out and bring them back.

#include <array>

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr int kCityPedestrianTemplates = 32;  // two more than may be out at once
inline constexpr float kCityWalkSpeed = 1.4f;        // m/s
// Metres: a walkway places no body this close to a player, and takes none back while one is. The
// city is small, so this is well under a route's usual reach.
inline constexpr float kCitySpawnDistance = 25;
inline constexpr const char* kPedestrianIdleEvent = "event:/NPC/Pedestrian/Idle";
inline constexpr const char* kPedestrianSeeFormEvent = "event:/NPC/Pedestrian/SeeForm";

struct CityWalkway {
    const char* name;
    std::array<engine::Vector3, 4> corners;  // a closed loop through them, on the ground
};

// East of the road that runs up the middle of the overworld (x = 0), never across it, clear of the
// chase up the city's west side and of the arena of the city's miniboss between them.
inline constexpr std::array<CityWalkway, 2> kCityWalkways{{
    {"Walkway/GateStreet", {{{8, 0, 72}, {35, 0, 72}, {35, 0, 92}, {8, 0, 92}}}},
    {"Walkway/NorthStreet", {{{8, 0, 146}, {35, 0, 146}, {35, 0, 158}, {8, 0, 158}}}},
}};

// The walkways, in the city's sub-scene while it is being built.
void BuildCityWalkways();

}  // namespace veyran::content
