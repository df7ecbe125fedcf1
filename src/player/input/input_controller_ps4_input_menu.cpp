/*
 * Refreshes the kept pad state by player index, then writes it to the menu set; without a set the
 * pad is not read.
 */
#include "player/input/input_controller_ps4_input_menu.h"

#include "engine/scene/game_object.h"
#include "player/input/input_bindings.h"

void InputController_PS4Input_Menu::UpdateInput() {
    InputSystem_Menu* set = _inputSystem.Get();
    if (!set) return;
    InputBindings::ReadPad(set->deviceIndexPair().index, gamePadState_, badPad_,
                           "InputController_PS4Input_Menu", gameObject().name());
    InputBindings::WriteGamepadMenu(*set, gamePadState_);
}
