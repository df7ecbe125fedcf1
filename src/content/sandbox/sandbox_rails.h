#pragma once

#include "engine/core/math.h"

// The rail sandbox ("SandboxRails"): the hero in the speed form on a floor, a grind rail running
// along +z at head height in front of him. He walks under the rail's start, jumps onto it, grinds
// along it and jumps off before its end.
namespace veyran::content {

inline constexpr const char* kRailsSceneName = "SandboxRails";
inline constexpr const char* kRailsHeroName = "Jory";
inline constexpr const char* kRailName = "Grind Rail";

inline constexpr float kRailHeight = 1.6f;  // metres above the floor
inline constexpr float kRailStartZ = 4;     // metres
inline constexpr float kRailEndZ = 34;      // metres: its open end

}  // namespace veyran::content
