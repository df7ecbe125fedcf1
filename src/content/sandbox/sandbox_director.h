#pragma once

#include "engine/scene/game_object.h"

namespace veyran::content {

// Builds the sandbox's designer-wired script on an object named "Director": a start sender whose
// trigger list greets, fades the screen to black (the shared fast fade), freezes game time, thaws
// it, fades back in (real-time delays) and, half a game second later, asks the scene queue for the
// next room; and the receivers that answer those sends on the same object, reporting the fade
// overlay's state as they go.
engine::GameObject* BuildSandboxDirector();

}  // namespace veyran::content
