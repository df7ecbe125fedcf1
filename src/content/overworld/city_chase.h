#pragma once

#include "engine/core/math.h"

// The city chase: a courier's van bolts up the west side of the city when the hero steps onto its
// start line, its speed set by how far behind he is, crates sliding off its tailgate on the way;
// falling too far behind puts him back at the last checkpoint. Built at `place` (the start line's
// centre; the chase runs along +z from there), in the city and in the chase sandbox alike.
namespace veyran::content {

inline constexpr engine::Vector3 kCityChasePlace{-30, 0, 80};  // in the city, clear of its plaza

inline constexpr const char* kCityChaseName = "City Chase";
inline constexpr const char* kCityChaseVanName = "Courier Van";
inline constexpr float kCityChaseStartLine = 5;  // metres from the place to where the path begins
inline constexpr float kCityChaseLength = 60;    // metres of path
inline constexpr float kCityChaseSquare = 45;    // path metres: where the van crosses the square

void BuildCityChase(const engine::Vector3& place);

}  // namespace veyran::content
