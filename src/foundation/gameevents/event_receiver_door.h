#pragma once

#include "foundation/gameevents/door_receiver.h"

// A door that answers sends naming its own scene object as "Door": the flag "Toggle" flips it,
// otherwise the flag "Open" sets it (a send without "Open" closes). Its curve may overshoot
// either pose.
class EventReceiver_Door : public DoorReceiver {
public:
    EventReceiver_Door() : DoorReceiver(false) {}
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
};
