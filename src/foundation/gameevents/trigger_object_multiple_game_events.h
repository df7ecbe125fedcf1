#pragma once

#include <utility>

#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"

// A trigger volume that runs one trigger list each time it fires and another each time it resets:
// when an actor that set it off leaves a resettable volume, and on ForceReset. A volume that is not
// resettable therefore runs its reset list only when forced. Subclasses (the grind rails' volumes)
// narrow who sets it off through CanTrigger and call these bases first.
class TriggerObject_MultipleGameEvents : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // the base action, then _gameEventsToTrigger
    void ResetAction(Actor* actor) override;    // the base reset, then _gameEventsOnReset

    // ---- Authoring: each list is read when it runs ------------------------------------------------
    void SetGameEventsToTrigger(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _gameEventsToTrigger = std::move(triggers);
    }
    void SetGameEventsOnReset(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _gameEventsOnReset = std::move(triggers);
    }

private:
    Corvo::Common::GameEvents::GameEventTriggerList _gameEventsToTrigger;
    Corvo::Common::GameEvents::GameEventTriggerList _gameEventsOnReset;
};
