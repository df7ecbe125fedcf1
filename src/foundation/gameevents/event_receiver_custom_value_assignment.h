#pragma once

#include "foundation/gameevents/game_event_receiver.h"

// Applies the assignment a send carries as the text "Assignment" ("Coins+=3") to the custom values.
class EventReceiver_CustomValueAssignment : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
};
