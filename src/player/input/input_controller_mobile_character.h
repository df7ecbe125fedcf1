/*
 * Declares a poller that holds a reference to one character set, reports it as its current input
 * system and fills it in UpdateInput, which does nothing until SetInputSystem supplies one.
 */
#pragma once

#include "engine/core/object.h"
#include "player/input/input_controller.h"
#include "player/input/input_system_character.h"

// The on-screen touch controls into a player's character set.
class InputController_Mobile_Character : public Corvo::Common::Input::InputController {
public:
    Corvo::Common::Input::InputSystem* GetCurrentInputSystem() const override {
        return _inputSystem_Character.Get();
    }
    void UpdateInput() override;

    void SetInputSystem(InputSystem_Character* set) { _inputSystem_Character = set; }

private:
    engine::Ref<InputSystem_Character> _inputSystem_Character;
};
