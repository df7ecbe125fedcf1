/*
 * Declares a poller bound to one menu set, which it both reports as its current input system and
 * fills in UpdateInput; SetInputSystem must supply that set first.
 */
#pragma once

#include "engine/core/object.h"
#include "player/input/input_controller.h"
#include "player/input/input_system_menu.h"

// Keyboard and mouse into a player's menu set.
class InputController_Keyboard_Menu : public Corvo::Common::Input::InputController {
public:
    Corvo::Common::Input::InputSystem* GetCurrentInputSystem() const override {
        return _inputSystemMenu.Get();
    }
    void UpdateInput() override;

    void SetInputSystem(InputSystem_Menu* set) { _inputSystemMenu = set; }

private:
    engine::Ref<InputSystem_Menu> _inputSystemMenu;
};
