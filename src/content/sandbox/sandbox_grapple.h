#pragma once

// The grapple sandbox: the hero in the electric form on a floor, a grapple point on a pole above the
// near edge of a raised deck, and a grappleable sentry grunt standing at the deck's far end. He zips
// up onto the deck, then pulls the grunt in front of him, which stuns it. A report says in the log
// what the grapple does.

#include "engine/core/math.h"

namespace veyran::content {

inline constexpr const char* kGrappleSceneName = "SandboxGrapple";
inline constexpr float kGrappleDeckTop = 3;               // metres: the deck's floor
inline constexpr float kGrappleDeckNearZ = 12;            // metres: its near edge; it runs along +z
inline constexpr float kGrappleDeckFarZ = 32;             // metres
const engine::Vector3 kGrapplePolePoint{1.2f, 6, 12.5f};  // the hook on the pole, beside the way up
const engine::Vector3 kGrapplePoleAim{0, 4.5f, 15};       // where a flight from it aims: above the deck
const engine::Vector3 kGrappleGruntFeet{0, kGrappleDeckTop + 0.1f, 27};
inline constexpr float kGrappleGruntHealth = 3;    // health points
inline constexpr float kGrappleFormSwitch = 0.2f;  // real seconds: into the electric form

}  // namespace veyran::content
