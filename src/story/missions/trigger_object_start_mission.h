#pragma once

#include <utility>

#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"

// A volume that fires one game event, as a rule the mission start event with its "Mission", when an
// actor sets it off (once per actor until it leaves, as every volume).
class TriggerObject_StartMission : public TriggerObject {
public:
    void SetEventTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _eventTrigger = std::move(trigger);
    }

    void TriggerAction(Actor* actor) override;  // the base action, then the trigger with its delay

private:
    Corvo::Common::GameEvents::GameEventTrigger _eventTrigger;
};
