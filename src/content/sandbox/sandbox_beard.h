#pragma once

// The beard sandbox ("SandboxBeard"): the city's Old Bram on a floor of his own, the hero a few
// steps south of him, facing him. Talking to him and taking his errand starts the beard scene;
// pouring at each of its three stations and moving on with interact grows his beard back and
// completes the mission. The log tells the conversation, the mission log, each station and the end.
//
//   ./run play --scene SandboxBeard --input-script app/beard.input --seconds 24
#include "engine/core/math.h"

namespace veyran::content {

inline constexpr const char* kBeardSceneName = "SandboxBeard";
inline constexpr engine::Vector3 kBeardSandboxBram{0, 0, 6};

}  // namespace veyran::content
