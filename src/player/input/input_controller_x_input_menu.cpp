/*
 * Reads the pad whose number is the player index into the kept state, then maps that state onto
 * the menu set.
 */
#include "player/input/input_controller_x_input_menu.h"

#include "engine/scene/game_object.h"
#include "player/input/input_bindings.h"

void InputController_XInput_Menu::UpdateInput() {
    InputSystem_Menu* set = _inputSystem.Get();
    if (!set) return;
    InputBindings::ReadPad(set->deviceIndexPair().index, _gamePadState, badPad_,
                           "InputController_XInput_Menu", gameObject().name());
    InputBindings::WriteGamepadMenu(*set, _gamePadState);
}
