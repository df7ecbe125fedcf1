#pragma once

// The city plaza's festival dressing, all of it out of reach overhead or on its plinth, so nothing
// of it stands in anyone's way: a ring of bunting strung 4.5 m up round the plaza with a lantern
// hung at eight even points of it, and a copper pipe sculpture on a plinth at its middle, its tube
// built round its bent path when the plaza loads.

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr engine::Vector3 kCityDecorationsPlace{10, 0, 115};  // the plaza's centre
inline constexpr const char* kPlazaBuntingName = "Plaza Bunting";
inline constexpr const char* kPlazaLanternsName = "Plaza Lanterns";
inline constexpr const char* kPlazaSculptureName = "Plaza Pipe Sculpture";
inline constexpr float kPlazaBuntingRadius = 6;     // metres from the plaza's centre
inline constexpr float kPlazaBuntingHeight = 4.5f;  // metres above the ground
inline constexpr int kPlazaLanterns = 8;
inline constexpr int kPlazaSculptureSides = 6, kPlazaSculptureSegments = 24;

// The bunting, its lanterns and the sculpture around `place`.
void BuildCityDecorations(const engine::Vector3& place = kCityDecorationsPlace);

}  // namespace veyran::content
