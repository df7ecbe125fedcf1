#pragma once

// The electric form's grapple as shipped: its hand, its line, its distance band, speed and curves.
// Nothing is animated here, so the hand is a fixed point at the right shoulder.

class Actor_Grapple;
namespace engine {
class GameObject;
}

namespace veyran::content {

inline constexpr float kGrappleMinDistance = 3;   // metres
inline constexpr float kGrappleMaxDistance = 25;  // metres
inline constexpr float kGrappleSpeed = 18;        // m/s, flight and pull

// Builds the behaviour on `object` (a child of the form's root) with its hand and line beneath it.
Actor_Grapple* BuildGrapple(engine::GameObject& object);

}  // namespace veyran::content
