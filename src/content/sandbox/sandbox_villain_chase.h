#pragma once

// The villain chase sandbox ("SandboxVillainChase"): Morvane flees up two legs of road end to end
// along +z, raising obstacles beside it as he passes. The hero runs after him, reaches the checkpoint
// at the start of the second leg, falls through a trapdoor, is put back at the start of that leg, and
// chases Morvane to the end of the road.
namespace veyran::content {

inline constexpr const char* kVillainChaseSceneName = "SandboxVillainChase";
inline constexpr const char* kVillainChaseHeroName = "Jory";
inline constexpr float kVillainChaseLegLength = 30;  // metres of each leg
inline constexpr float kVillainChaseHeroStartZ = -4;

}  // namespace veyran::content
