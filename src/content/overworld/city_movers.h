#pragma once

// The city's moving things, east of the plaza: a ferry deck that goes round an oval at walking pace
// once a player steps up to it, and a lift that rises and sinks by its tower on its own. Both carry
// a player standing on them; a line of the log says when a player boards or leaves one.

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr const char* kCityFerryName = "City Ferry";
inline constexpr const char* kCityLiftName = "City Lift";

// Relative to the place the movers are built at.
inline constexpr engine::Vector3 kCityFerryDock{0, 0, 3};  // where the ferry waits, on the ground
inline constexpr engine::Vector3 kCityLiftFoot{-6, 0, 3};  // the lift's lower end
inline constexpr float kCityFerryDeckHeight = 0.25f;       // metres above the ground: a step up
inline constexpr float kCityFerrySpeed = 1.5f;             // m/s
inline constexpr float kCityFerryCallDistance = 2;         // metres from the dock that start it
inline constexpr float kCityLiftRise = 4;                  // metres
inline constexpr float kCityLiftSpeed = 1;                 // m/s

// In the city's sub-scene: south of the plaza, clear of its road.
inline constexpr engine::Vector3 kCityMoversPlace{20, 0, 95};

// The ferry, its oval, the lift and their ride report, around `place` (the ferry's oval runs 12 m
// along +x and 6 m along +z from its dock).
void BuildCityMovers(const engine::Vector3& place);

}  // namespace veyran::content
