#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "ui/options/options_element_toggle.h"

// The rumble switch: the live setting that every rumble request reads.
class OptionsElement_Rumble : public OptionsElement_Toggle {
public:
    void InitializeValue() override;
    void ValueUpdated() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTexts(engine::GameObject* rumbleText, engine::GameObject* vibrationText) {
        _rumbleText = rumbleText;
        _vibrationText = vibrationText;
    }

protected:
    // The toggle's start, then hides the holder of the "rumble" wording (the row reads "vibration").
    void Start() override;

private:
    engine::Ref<engine::GameObject> _rumbleText;
    engine::Ref<engine::GameObject> _vibrationText;
};

// The developers' switch of the trailer camera. The camera follows the lead player, so with no
// player the switch is refused (logged) and the row stays off: a load on the main menu's options
// spawns nothing.
class OptionsElement_CameraMode : public OptionsElement_Toggle {
public:
    void InitializeValue() override;
    void ValueUpdated() override;
};
