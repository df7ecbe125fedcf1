/*
 * Builds a scene's menu input on its root object: the input system comes first, because the
 * pollers and the device follower are both given it.
 */
#include "content/assets/menu_input.h"

#include "content/input/desktop_pollers.h"
#include "content/input/input_device_follower.h"
#include "engine/scene/game_object.h"
#include "player/input/input_system_menu.h"

namespace veyran::content {

InputSystem_Menu* MenuInput(engine::GameObject& root) {
    auto* input = root.AddComponent<InputSystem_Menu>();
    AddDesktopPollers(root, *input);
    root.AddComponent<InputDeviceFollower>()->SetInputSystems({input});
    return input;
}

}  // namespace veyran::content
