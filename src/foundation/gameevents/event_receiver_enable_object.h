#pragma once

#include "foundation/gameevents/game_event_receiver.h"

// Activates the scene object a send names as "GameObject" when its flag "Active" is true and
// deactivates it otherwise (a send without "Active" deactivates). No object, or a destroyed one,
// changes nothing.
class EventReceiver_EnableObject : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
};
