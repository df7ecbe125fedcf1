/*
 * Refreshes the kept pad state by player index, then writes it to the character set, even when the
 * read left the previous state in place.
 */
#include "player/input/input_controller_ps4_input_character.h"

#include "engine/scene/game_object.h"
#include "player/input/input_bindings.h"

void InputController_PS4Input_Character::UpdateInput() {
    InputSystem_Character* set = _inputSystem_Character.Get();
    if (!set) return;
    InputBindings::ReadPad(set->deviceIndexPair().index, gamePadState_, badPad_,
                           "InputController_PS4Input_Character", gameObject().name());
    InputBindings::WriteGamepadCharacter(*set, gamePadState_);
}
