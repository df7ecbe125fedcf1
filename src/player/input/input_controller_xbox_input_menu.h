#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/gamepad_state.h"
#include "player/input/input_controller.h"
#include "player/input/input_system_menu.h"

// The Xbox pads into a player's menu set, laid out like the XInput gamepad; the pad number is the
// player index plus `_indexOffset`.
class InputController_XboxInput_Menu : public Corvo::Common::Input::InputController {
public:
    Corvo::Common::Input::InputSystem* GetCurrentInputSystem() const override { return _inputSystem.Get(); }
    void UpdateInput() override;

    void SetInputSystem(InputSystem_Menu* set) { _inputSystem = set; }
    void SetIndexOffset(int offset) { _indexOffset = offset; }
    int indexOffset() const { return _indexOffset; }

private:
    engine::Ref<InputSystem_Menu> _inputSystem;
    int _indexOffset = 0;                // added to the player index to give the pad number
    engine::GamepadState gamePadState_;  // the last pad state read; kept while the pad number is out of range
    engine::LogOnce badPad_;             // a pad number that names no gamepad, reported once per number
};
