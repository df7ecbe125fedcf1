#pragma once

// The pollers the desktop targets put on an action set: the keyboard and mouse, and pad 0 to 3 read
// through the gamepad interface. Which of them writes follows the set's device kind (the global
// references' keyboard, or its pad kind while the lead player's pad is in), so a set carries both and
// switching devices switches pollers. Built with the global references loaded; without them the
// pollers support no device kind and stay idle.

namespace engine {
class GameObject;
}
class InputSystem_Character;
class InputSystem_Menu;

namespace veyran::content {

void AddDesktopPollers(engine::GameObject& object, InputSystem_Character& set);
void AddDesktopPollers(engine::GameObject& object, InputSystem_Menu& set);

}  // namespace veyran::content
