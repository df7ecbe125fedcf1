#pragma once

// The scooter sandbox ("SandboxScooter"): the hero in his human form on a long floor. Along +z from
// his start: a finish line, a trigger volume that sends a game event as he crosses it and another as
// he leaves it, and past it a still pond, which puts the scooter away.
namespace veyran::content {

inline constexpr const char* kScooterSceneName = "SandboxScooter";
inline constexpr const char* kScooterHeroName = "Jory";

inline constexpr float kFinishLineZ = 12;   // metres: the finish line's centre
inline constexpr float kPondNearEdge = 30;  // metres: where the pond begins

}  // namespace veyran::content
