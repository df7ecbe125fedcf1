#include "ui/options/options_element_toggles.h"

#include "engine/core/log.h"
#include "player/actor/actor_player.h"
#include "ui/options/settings.h"

void OptionsElement_Rumble::Start() {
    OptionsElement_Toggle::Start();
    if (engine::GameObject* text = _rumbleText.Get())
        if (engine::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(false);
}

void OptionsElement_Rumble::InitializeValue() {
    _toggleIsActive = Settings::rumple();
}

void OptionsElement_Rumble::ValueUpdated() {
    Settings::SetRumple(_toggleIsActive);
}

void OptionsElement_CameraMode::InitializeValue() {
    // Waits for Camera_TrailerTools: the row is on while a trailer camera exists (trailerToolsEnabled).
    _toggleIsActive = false;
}

void OptionsElement_CameraMode::ValueUpdated() {
    if (_toggleIsActive && !Actor_Player::leadPlayer()) {
        engine::Log::Warning(
            "Options row \"{}\": the trailer camera follows the lead player and there is none; it is not "
            "spawned.",
            gameObject().name());
        _toggleIsActive = false;
        UpdateUI();
        return;
    }
    // Waits for Camera_TrailerTools: on spawns the trailer camera (SpawnTrailerTools), off removes it
    // (RemoveTrailerTools).
}
