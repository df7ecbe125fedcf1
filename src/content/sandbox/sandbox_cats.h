#pragma once

// The cat sandbox ("SandboxCats"): the city's two cats on a floor of their own, the hero a few
// steps behind the stray's first ledge and beside its line, facing up the lane. He follows the
// stray to the fountain's rim, where it waits for him, stands while it hops home, then walks up the
// lane, where the shy cat bolts twice and leaves its bell. The log tells each step.
//
//   ./run play --scene SandboxCats --input-script app/cats.input --seconds 14
#include "engine/core/math.h"

namespace veyran::content {

inline constexpr const char* kCatsSceneName = "SandboxCats";
inline constexpr engine::Vector3 kCatsSandboxPlace{0, 0, 4};

}  // namespace veyran::content
