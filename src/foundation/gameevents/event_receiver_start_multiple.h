#pragma once

#include "foundation/gameevents/game_event_receiver.h"
#include "foundation/gameevents/game_event_trigger.h"

// Runs its trigger list, with the triggers' delays, on every send of its event.
class EventReceiver_StartMultiple : public GameEventReceiver {
public:
    void SetEventTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _eventTriggers = std::move(triggers);
    }

    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

private:
    Corvo::Common::GameEvents::GameEventTriggerList _eventTriggers;
};
