#pragma once

// The mountain's pass, built wherever it is placed (the snowy mountain's sub-scene, and the wind
// sandbox): a named place over it, a wind volume across the path that gusts from a cliff on the
// right, a rock beside the path to shelter behind, and beyond them a slope up to a snowy shoulder.
// The heroes' snowfall (hero_builder) thickens on the slope: light above the first snow height,
// heavy above the second. Everything is placed relative to `origin`, the path's foot; the path
// runs toward +z.

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr const char* kWindyPassName = "Text/Locations/WindyPass";

inline constexpr float kPassWindFromZ = 12;  // metres past the origin: the gusts' volume
inline constexpr float kPassWindToZ = 28;
inline constexpr float kPassWindHalfWidth = 15;  // metres either side of the path
inline constexpr float kPassWindPower = 1.5f;    // m/s, toward -x
inline constexpr float kPassBreakTime = 1.5f;    // seconds of each phase of the gusts
inline constexpr float kPassPreWindTime = 1;
inline constexpr float kPassWindTime = 4;
inline constexpr float kPassCliffX = 20;     // metres: the wind's source, right of the path
inline constexpr float kPassRockX = 3;       // metres: the rock, upwind of the path
inline constexpr float kPassRockFromZ = 21;  // metres past the origin
inline constexpr float kPassRockToZ = 27;
inline constexpr float kPassSlopeFromZ = 32;     // metres past the origin: the slope's foot
inline constexpr float kPassSlopeToZ = 52;       // and its top, where the shoulder begins
inline constexpr float kPassShoulderHeight = 5;  // metres above the origin
inline constexpr float kPassShoulderLength = 10;
inline constexpr float kPassSlopeCentreX = -10;  // metres: the slope and the shoulder, wide enough
inline constexpr float kPassSlopeWidth = 40;     // for a hero the gusts have turned to the left
inline constexpr float kPassWidth = 44;          // metres: the named place, centred on the slope
inline constexpr float kSnowLightHeight = 1.5f;  // metres: the heroes' snowfall levels
inline constexpr float kSnowHeavyHeight = 3.5f;

void BuildMountainPass(const engine::Vector3& origin);

}  // namespace veyran::content
