#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/gamepad_state.h"
#include "player/input/input_controller.h"
#include "player/input/input_system_menu.h"

// Gamepads read through the XInput interface into a player's menu set; the pad number is the player
// index.
class InputController_XInput_Menu : public Corvo::Common::Input::InputController {
public:
    Corvo::Common::Input::InputSystem* GetCurrentInputSystem() const override { return _inputSystem.Get(); }
    void UpdateInput() override;

    void SetInputSystem(InputSystem_Menu* set) { _inputSystem = set; }
    const engine::GamepadState& gamePadState() const { return _gamePadState; }  // the last pad state read

private:
    engine::Ref<InputSystem_Menu> _inputSystem;
    engine::GamepadState _gamePadState;  // the last pad state read; kept while the pad number is out of range
    engine::LogOnce badPad_;             // a pad number that names no gamepad, reported once per number
};
