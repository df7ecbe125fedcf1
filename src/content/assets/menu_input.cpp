#include "content/assets/menu_input.h"

#include "engine/scene/game_object.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_controller_keyboard_menu.h"
#include "player/input/input_system_menu.h"

namespace veyran::content {

InputSystem_Menu* MenuInput(engine::GameObject& root) {
    auto* input = root.AddComponent<InputSystem_Menu>();
    auto* keyboard = root.AddComponent<InputController_Keyboard_Menu>();
    keyboard->SetInputSystem(input);
    keyboard->SetSupportedPlatforms({engine::RuntimePlatform::WindowsDesktop,
                                     engine::RuntimePlatform::MacDesktop,
                                     engine::RuntimePlatform::LinuxDesktop});
    if (const GlobalReferences* globals = GlobalReferences::instance())
        keyboard->SetSupportedDevices({globals->keyboardDevice});
    return input;
}

}  // namespace veyran::content
