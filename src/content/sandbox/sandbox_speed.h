#pragma once

#include "engine/core/math.h"

// The speed sandbox ("SandboxSpeed"): the hero in the speed form on a long floor, facing +z, a
// breakable fence across his way and a speed ramp beyond it. He charges super speed, runs through
// the fence, which ends the run, charges again, runs into the ramp, flies its arc and lands.
namespace veyran::content {

inline constexpr const char* kSpeedSceneName = "SandboxSpeed";
inline constexpr const char* kSpeedHeroName = "Jory";
inline constexpr const char* kSpeedFenceName = "Fence";
inline constexpr const char* kSpeedRampName = "Speed Ramp";

inline constexpr float kSpeedFenceZ = 15;     // metres
inline constexpr float kSpeedRampZ = 35;      // metres: the ramp's centre
inline constexpr float kSpeedRampReach = 14;  // metres from the ramp to its landing point
inline constexpr float kSpeedRampSpeed = 24;  // m/s along the ground
inline constexpr float kSpeedRampHeight = 3;  // metres at the top of its arc

}  // namespace veyran::content
