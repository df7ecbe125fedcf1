#pragma once

// The shipped puzzle-room doors and their rooms. Each region of the overworld has one door into a
// rhythm room, standing a few metres behind the region's first place; every room is the same course
// laid out in the scene "LordThrum", at a tempo of its own: walk up it over a dance tile (a forced
// step), a teleport tile (a pause, then a jump ahead) and past the beat-driven pieces beside the lane
// (trance tiles, a pulse speaker, a ring spawner and its disabler, lights, a cart), to the lever at
// its end, which finishes the room and completes its door. The exit behind the start abandons it.

#include <array>
#include <string_view>

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr std::string_view kPuzzleScene = "LordThrum";

struct ThrumDoorPlace {
    std::string_view region;  // the region object's name in the overworld
    std::string_view id;      // the door's save id
    engine::Vector3 position;
    float bpm;
};

inline constexpr std::array<ThrumDoorPlace, 3> kThrumDoors{{
    {"Forest", "thrum.forest", {0, 0, -6}, 220},
    {"City", "thrum.city", {-8, 0, 80}, 240},
    {"SnowyMountain", "thrum.mountain", {8, 0, 170}, 260},
}};

// Room course, relative to the room's origin (where the doors create it), facing +z.
inline constexpr engine::Vector3 kRoomStart{0, 0, -8};
inline constexpr engine::Vector3 kRoomDanceTile{0, 0, -4};
inline constexpr engine::Vector3 kRoomTeleportTile{0, 0, 0};
inline constexpr engine::Vector3 kRoomTeleportTarget{0, 0, 4};
inline constexpr engine::Vector3 kRoomLever{0, 0, 9};

// Builds the door of the region named `region` (none for a region without one), in the region's
// scene being built.
void BuildThrumDoor(std::string_view region);

}  // namespace veyran::content
