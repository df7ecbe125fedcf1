#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/input/input_controller.h"
#include "player/input/input_system_character.h"

// Keyboard and mouse into a player's character set.
class InputController_Keyboard_Character : public Corvo::Common::Input::InputController {
public:
    static constexpr float kMouseCameraScale = 0.00666f;  // mouse units to camera turn
    static constexpr float kWheelMouseScale = 5;          // mouse movement to the wheel's target
    static constexpr float kWheelMouseThreshold = 0.25f;  // shorter movements aim the wheel back to centre
    static constexpr float kWheelEaseRate = 5;            // fraction of the way per second, capped at all

    Corvo::Common::Input::InputSystem* GetCurrentInputSystem() const override {
        return _inputSystem_Character.Get();
    }
    void UpdateInput() override;
    void RestartInput() override { wheelAxisRaw_ = {0, 0}; }  // the wheel eases out from centre again

    void SetInputSystem(InputSystem_Character* set) { _inputSystem_Character = set; }

private:
    engine::Ref<InputSystem_Character> _inputSystem_Character;
    // The wheel axis's eased raw value: kept here, so a disabled window (which reads the set's raw
    // value as zero) does not restart the easing.
    engine::Vector2 wheelAxisRaw_{0, 0};
};
