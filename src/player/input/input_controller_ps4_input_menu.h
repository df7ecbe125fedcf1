#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/gamepad_state.h"
#include "player/input/input_controller.h"
#include "player/input/input_system_menu.h"

// The PS4 pad into a player's menu set, laid out like the XInput gamepad; the pad number is the player
// index.
class InputController_PS4Input_Menu : public Corvo::Common::Input::InputController {
public:
    Corvo::Common::Input::InputSystem* GetCurrentInputSystem() const override { return _inputSystem.Get(); }
    void UpdateInput() override;

    void SetInputSystem(InputSystem_Menu* set) { _inputSystem = set; }

private:
    engine::Ref<InputSystem_Menu> _inputSystem;
    engine::GamepadState gamePadState_;  // the last pad state read; kept while the pad number is out of range
    engine::LogOnce badPad_;             // a pad number that names no gamepad, reported once per number
};
