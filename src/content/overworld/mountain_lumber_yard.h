#pragma once

// The lumber yard on the mountain's east side, off the road: a wood chipper with bundles of wood
// stacked beside it and a harvest wagon with bales of hay. A bundle brought into the chipper's mouth
// is chipped (its own event), the chipper roars its particles and spits a burst of chips that
// scatter in a ring on the ground; a bale tossed into the wagon loads it. The log tells each.

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr engine::Vector3 kMountainLumberYardPlace{25, 0, 207};  // the chipper's mouth
inline constexpr engine::Vector3 kLumberYardWagon{6, 0, 0};             // from the chipper's mouth
inline constexpr int kLumberYardBundles = 3;
inline constexpr int kLumberYardBales = 2;
inline constexpr int kLumberYardChips = 6;                                 // in each burst
inline constexpr const char* kLumberYardChipBurst = "Mountain/ChipBurst";  // the burst's template

// The chipper, the wagon, their bundles and bales and the yard's log lines, the chipper at `place`.
void BuildMountainLumberYard(const engine::Vector3& place = kMountainLumberYardPlace);

}  // namespace veyran::content
