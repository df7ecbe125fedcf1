/*
 * Reads the pad whose number is the player index into the kept state, then maps that state onto
 * the character set, in that order.
 */
#include "player/input/input_controller_x_input_character.h"

#include "engine/scene/game_object.h"
#include "player/input/input_bindings.h"

void InputController_XInput_Character::UpdateInput() {
    InputSystem_Character* set = _inputSystem_Character.Get();
    if (!set) return;
    InputBindings::ReadPad(set->deviceIndexPair().index, _gamePadState, badPad_,
                           "InputController_XInput_Character", gameObject().name());
    InputBindings::WriteGamepadCharacter(*set, _gamePadState);
}
