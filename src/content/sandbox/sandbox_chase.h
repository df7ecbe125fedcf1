#pragma once

// The chase sandbox ("SandboxChase"): the hero on a long floor a few metres short of the city
// chase's start line, facing +z along its road. He runs over the line and after the courier's van,
// stops and falls too far behind, is put back at the last checkpoint, and chases the van to its end.
namespace veyran::content {

inline constexpr const char* kChaseSceneName = "SandboxChase";
inline constexpr const char* kChaseHeroName = "Jory";
inline constexpr float kChaseHeroStartZ = -6;  // metres: behind the start line at the origin

}  // namespace veyran::content
