#pragma once

#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/collision_trigger_object.h"

// A bundle of wood for the chipper: when a collision checker finds it, every one of its triggers
// fires, each with its own delay (all at once, not one after another).
class WoodBundle final : public Collision_TriggerObject {
public:
    void SetEventsToTrigger(Corvo::Common::GameEvents::GameEventTriggerList events) {
        _eventsToTrigger = std::move(events);
    }
    void Trigger() override;

private:
    Corvo::Common::GameEvents::GameEventTriggerList _eventsToTrigger;
};
