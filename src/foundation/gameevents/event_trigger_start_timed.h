#pragma once

#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

// Fires its trigger `_delay` game seconds after the component starts (the trigger's own delay
// comes on top). The wait runs on this component: deactivating or destroying its object ends it
// without a send. Logs the same scaffolding line as EventTrigger_Start.
class EventTrigger_StartTimed : public engine::Component {
public:
    void SetDelay(float seconds) { _delay = seconds; }
    void SetEventTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _eventTrigger = std::move(trigger);
    }

private:
    void Start() override;
    engine::Routine FireAfterDelay();

    float _delay = 0;  // game seconds
    Corvo::Common::GameEvents::GameEventTrigger _eventTrigger;
};
