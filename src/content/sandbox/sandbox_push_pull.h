#pragma once

#include "engine/core/math.h"
#include "engine/core/vector2_int.h"

// The push-and-pull sandbox ("SandboxPushPull"): the hero in the strong form on a floor, facing a
// one-cell-wide board that runs north (+z) from in front of him. A crate stands on its second cell,
// the goal and the finish volume are on its last. He grabs the crate's south face, pulls it back a
// cell, pushes it three cells onto the goal and lets go: the goal and the finish send their events.
namespace veyran::content {

inline constexpr const char* kPushPullSceneName = "SandboxPushPull";
inline constexpr const char* kPushPullHeroName = "Jory";
inline constexpr const char* kPushPullCrateName = "Crate";

inline constexpr engine::Vector2Int kPushPullBoardSize{1, 4};
inline constexpr engine::Vector2Int kPushPullCrateCell{0, 1};
inline constexpr engine::Vector2Int kPushPullGoalCell{0, 3};
inline constexpr float kPushPullBoardZ = 4;         // metres: cell (0, 0), the board's south end
inline constexpr float kPushPullFormSwitch = 0.2f;  // real seconds: into the strong form

}  // namespace veyran::content
