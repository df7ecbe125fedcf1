#pragma once

// The mole garden on the mountain's west foot, off the pass: a mole pops up at one of three
// holes and ducks once the hero stands in the garden and it has been up its while; each duck counts
// as a whack, and the third whack wins the game. The log tells each rise and each whack.

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr engine::Vector3 kMountainWhackamolePlace{-25, 0, 175};  // the garden's centre
inline constexpr int kMountainWhackamoleWin = 3;                         // whacks that win
inline constexpr const char* kWhackamoleRiseSound = "event:/Mountain/Mole/Rise";
inline constexpr const char* kWhackamoleSinkSound = "event:/Mountain/Mole/Sink";

// The holes, the mole, its garden volume, its sounds and its score, with the garden centred at `place`.
void BuildMountainWhackamole(const engine::Vector3& place = kMountainWhackamolePlace);

}  // namespace veyran::content
