#pragma once

namespace engine {
class GameObject;
}
class InputSystem_Menu;

namespace veyran::content {

// The menu action set of a front-end scene on `root`, fed by the desktop pollers (keyboard, and a pad
// while one is in) and following the lead player's device as pads come and go. Add it before the
// component that reads it, so that component sees this frame's input.
InputSystem_Menu* MenuInput(engine::GameObject& root);

}  // namespace veyran::content
