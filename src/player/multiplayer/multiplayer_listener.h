#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "player/input/input_system_menu.h"

// Lets a second player join by pressing pause on his own device: every frame it gives its menu
// action set (whose device index is authored) the device kind of a non-lead player, and a pause
// press starts two-player mode.
class MultiplayerListener : public engine::Component {
public:
    void SetInputSystem(InputSystem_Menu* inputSystem) { _inputSystem = inputSystem; }  // authoring

private:
    void Update() override;

    engine::Ref<InputSystem_Menu> _inputSystem;  // authored
};
