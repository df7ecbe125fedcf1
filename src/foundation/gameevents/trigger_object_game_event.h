#pragma once

#include <utility>

#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"

// A trigger volume that sends one game event (its delay applying) each time it fires.
class TriggerObject_GameEvent : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // the base action, then the trigger

    // ---- Authoring: read each time it fires -------------------------------------------------------
    void SetEventTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _eventTrigger = std::move(trigger);
    }

private:
    Corvo::Common::GameEvents::GameEventTrigger _eventTrigger;
};
