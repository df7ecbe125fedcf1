#pragma once

#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

// Runs its trigger list, with the triggers' delays, when the component starts.
class EventTrigger_StartMultiple : public engine::Component {
public:
    void SetEventTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _eventTriggers = std::move(triggers);
    }

private:
    void Start() override;

    Corvo::Common::GameEvents::GameEventTriggerList _eventTriggers;
};
