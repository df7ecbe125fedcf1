#pragma once

// The miniboss sandbox ("SandboxMiniboss"): the hero stands before a forest miniboss's two crystals,
// side by side and close enough that the boss wakes at once. He breaks both with a combo of blows,
// each break making it flinch; it strikes the ground and rains rocks on him, then shrinks into its
// little form, which runs off, and the fight is won.
namespace veyran::content {

inline constexpr const char* kMinibossSceneName = "SandboxMiniboss";
inline constexpr const char* kMinibossSandboxBoss = "Forest Miniboss";
inline constexpr float kMinibossSandboxBossZ = 14;  // metres ahead of the hero

}  // namespace veyran::content
