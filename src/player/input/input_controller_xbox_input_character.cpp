/*
 * Reads a pad into the kept state and maps it onto the character set; player index 1 with offset 2
 * reads pad 3.
 */
#include "player/input/input_controller_xbox_input_character.h"

#include "engine/scene/game_object.h"
#include "player/input/input_bindings.h"

void InputController_XboxInput_Character::UpdateInput() {
    InputSystem_Character* set = _inputSystem_Character.Get();
    if (!set) return;
    InputBindings::ReadPad(set->deviceIndexPair().index + _indexOffset, gamePadState_, badPad_,
                           "InputController_XboxInput_Character", gameObject().name());
    InputBindings::WriteGamepadCharacter(*set, gamePadState_);
}
