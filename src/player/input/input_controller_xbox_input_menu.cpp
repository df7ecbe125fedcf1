/*
 * Reads a pad into the kept state and maps it onto the menu set; player index 0 with offset 1
 * reads pad 1.
 */
#include "player/input/input_controller_xbox_input_menu.h"

#include "engine/scene/game_object.h"
#include "player/input/input_bindings.h"

void InputController_XboxInput_Menu::UpdateInput() {
    InputSystem_Menu* set = _inputSystem.Get();
    if (!set) return;
    InputBindings::ReadPad(set->deviceIndexPair().index + _indexOffset, gamePadState_, badPad_,
                           "InputController_XboxInput_Menu", gameObject().name());
    InputBindings::WriteGamepadMenu(*set, gamePadState_);
}
