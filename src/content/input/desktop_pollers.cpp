#include "content/input/desktop_pollers.h"

#include <vector>

#include "engine/input/runtime_platform.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_controller_keyboard_character.h"
#include "player/input/input_controller_keyboard_menu.h"
#include "player/input/input_controller_x_input_character.h"
#include "player/input/input_controller_x_input_menu.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"

namespace veyran::content {
namespace {

const std::vector<engine::RuntimePlatform> kDesktops = {engine::RuntimePlatform::WindowsDesktop,
                                                        engine::RuntimePlatform::MacDesktop,
                                                        engine::RuntimePlatform::LinuxDesktop};

// The Mac's own pad pollers are shells that never write, so the gamepad-interface pollers also serve
// the Mac pad kind: a pad plugged into a Mac drives the game like one on the other desktops.
template <class Keyboard, class Pad, class Set>
void AddPollers(engine::GameObject& object, Set& set) {
    const GlobalReferences* globals = GlobalReferences::instance();
    auto* keyboard = object.AddComponent<Keyboard>();
    keyboard->SetInputSystem(&set);
    keyboard->SetSupportedPlatforms(kDesktops);
    auto* pad = object.AddComponent<Pad>();
    pad->SetInputSystem(&set);
    pad->SetSupportedPlatforms(kDesktops);
    if (!globals) return;
    keyboard->SetSupportedDevices({globals->keyboardDevice});
    pad->SetSupportedDevices({globals->xInputDevice, globals->macXCIDevice});
}

}  // namespace

void AddDesktopPollers(engine::GameObject& object, InputSystem_Character& set) {
    AddPollers<InputController_Keyboard_Character, InputController_XInput_Character>(object, set);
}

void AddDesktopPollers(engine::GameObject& object, InputSystem_Menu& set) {
    AddPollers<InputController_Keyboard_Menu, InputController_XInput_Menu>(object, set);
}

}  // namespace veyran::content
