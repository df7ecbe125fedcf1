#pragma once

#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

// Opens the final fight's scene: its triggers run when it starts.
class MorvaneFight_Starter : public engine::Component {
public:
    void SetFightStartTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _fightStartTriggers = std::move(triggers);
    }

private:
    void Start() override;

    Corvo::Common::GameEvents::GameEventTriggerList _fightStartTriggers;
};
