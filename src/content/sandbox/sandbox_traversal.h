#pragma once

#include "engine/core/math.h"

// The traversal sandbox ("SandboxTraversal"): a hero on a floor with free running, the ledge grab and
// the water, in front of a course that asks for each in turn. Along +z from his start: a wall with
// two wall points and a balance pole beside it, linked on to a landing point on a raised platform;
// past the platform's far edge a gap and a lower block whose face he catches as he falls; past that
// block a deep pool that sends him back to the last safe land.
namespace veyran::content {

inline constexpr const char* kTraversalSceneName = "SandboxTraversal";
inline constexpr const char* kTraversalHeroName = "Jory";

inline constexpr float kPlatformTop = 3;      // metres: the landing point's platform
inline constexpr float kPlatformFarEdge = 6;  // z where he walks off it
inline constexpr float kLedgeFace = 8;        // z of the lower block's face toward the gap
inline constexpr float kLedgeTop = 2.5f;      // metres
inline constexpr float kPoolNearEdge = 12;    // z where the lower block ends and the deep pool begins

}  // namespace veyran::content
