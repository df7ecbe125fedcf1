#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/gamepad_state.h"
#include "player/input/input_controller.h"
#include "player/input/input_system_character.h"

// Gamepads read through the XInput interface into a player's character set; the pad number is the
// player index.
class InputController_XInput_Character : public Corvo::Common::Input::InputController {
public:
    Corvo::Common::Input::InputSystem* GetCurrentInputSystem() const override {
        return _inputSystem_Character.Get();
    }
    void UpdateInput() override;

    void SetInputSystem(InputSystem_Character* set) { _inputSystem_Character = set; }
    const engine::GamepadState& gamePadState() const { return _gamePadState; }  // the last pad state read

private:
    engine::Ref<InputSystem_Character> _inputSystem_Character;
    engine::GamepadState _gamePadState;  // the last pad state read; kept while the pad number is out of range
    engine::LogOnce badPad_;             // a pad number that names no gamepad, reported once per number
};
