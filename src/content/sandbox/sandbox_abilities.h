#pragma once

#include "engine/core/math.h"

// The abilities sandbox ("SandboxAbilities"): the hero on a floor with every form unlocked, so that
// the number keys switch him between his favourites. Ahead of him lie a scent trail leading to a
// dig spot, and beyond it a crate on a ground-slam spot. The fire form boosts in the air at the
// start; the beast form roars, sniffs out the trail and digs the spot up; the strong form jumps over
// the crate and slams it.
namespace veyran::content {

inline constexpr const char* kAbilitiesSceneName = "SandboxAbilities";
inline constexpr const char* kAbilitiesHeroName = "Jory";
inline constexpr const char* kSniffLineName = "Scent Trail";
inline constexpr const char* kDigSpotName = "Dig Spot";
inline constexpr const char* kSlamSpotName = "Slam Spot";
inline constexpr const char* kSlamCrateName = "Slam Crate";
inline constexpr const char* kDigRewardEventName = "DigSpotTreasure";

inline constexpr float kSniffLineStartZ = 2;  // metres: the trail runs along +z from here
inline constexpr float kDigSpotZ = 8;         // metres: where the trail leads
inline constexpr float kSlamSpotZ = 14;       // metres: the crate on the slam spot

}  // namespace veyran::content
