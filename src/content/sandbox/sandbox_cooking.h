#pragma once

// The cooking sandbox ("SandboxCooking"): the mountain's Boglings' kitchen on a floor of its own,
// the hero where he talks to Grubble, with his forms and their wheel. Taking Grubble's errand starts
// the cooking game; three new recipes carried, poured and cooked over the pot's fire win it, and
// the answer "I'm done" completes the mission. The log tells the conversations, the mission log
// and each step of the cooking.
//
//   ./run play --scene SandboxCooking --input-script app/cooking.input --seconds 70

namespace veyran::content {

inline constexpr const char* kCookingSceneName = "SandboxCooking";

}  // namespace veyran::content
