#pragma once

// The city's cats, in the north-west streets between the road and the van chase (and in the cat
// sandbox): a stray that hops from ledge to ledge ahead of the hero along +z, waiting on the
// fountain's rim for him to come close and curling up on the last step; beyond it a shy cat that
// bolts twice as he walks up the lane (with a hiss where it was) and, at the lane's end, leaves
// behind the bell it lost. The log tells each hop, the wait, the finish, each bolt and the bell.

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr engine::Vector3 kCityCatsPlace{-14, 0, 96};  // the stray's first ledge
inline constexpr const char* kCatFleeSound = "event:/City/Cat/Flee";
inline constexpr int kCityCatPoints = 5;      // ledges along +z, 4 m apart
inline constexpr int kCityCatStopPoint = 2;   // the fountain's rim: it waits there for the hero
inline constexpr float kCityShyCatLane = 20;  // metres along +z from the place to the shy cat
inline constexpr const char* kCityCatHome = "City.CatHome";  // custom value: 1 once the stray is home

// Both cats and their lane, with the stray's first ledge at `place`.
void BuildCityCats(const engine::Vector3& place = kCityCatsPlace);

}  // namespace veyran::content
