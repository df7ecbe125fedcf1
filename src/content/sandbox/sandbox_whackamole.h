#pragma once

// The whack-a-mole sandbox ("SandboxWhackamole"): the mountain's mole garden and its gardener on a
// floor of their own, the hero a few steps south of it, facing it. Taking the gardener's errand
// starts the mole's game; walking into the garden makes the mole duck each time it has been up its
// while; the log tells each rise, each whack and the win at the third, which completes the errand.
//
//   ./run play --scene SandboxWhackamole --input-script app/whackamole.input --seconds 24
#include "engine/core/math.h"

namespace veyran::content {

inline constexpr const char* kWhackamoleSceneName = "SandboxWhackamole";
inline constexpr engine::Vector3 kWhackamoleSandboxGarden{0, 0, 12};

}  // namespace veyran::content
