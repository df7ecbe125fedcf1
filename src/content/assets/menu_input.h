#pragma once

namespace engine {
class GameObject;
}
class InputSystem_Menu;

namespace veyran::content {

// The menu action set of a front-end scene, fed by the desktop keyboard, on `root`. Add it before the
// component that reads it, so that component sees this frame's keys.
InputSystem_Menu* MenuInput(engine::GameObject& root);

}  // namespace veyran::content
