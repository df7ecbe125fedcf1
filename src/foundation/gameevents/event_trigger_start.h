#pragma once

#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

// Fires its trigger (with the trigger's own delay) when the component starts. A scaffolding piece:
// it says so in the log, naming its object, so that none is left behind in a finished scene.
class EventTrigger_Start : public engine::Component {
public:
    void SetEventTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _eventTrigger = std::move(trigger);
    }

private:
    void Start() override;

    Corvo::Common::GameEvents::GameEventTrigger _eventTrigger;
};
