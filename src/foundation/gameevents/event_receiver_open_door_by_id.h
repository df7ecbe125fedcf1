#pragma once

#include <string>

#include "foundation/gameevents/door_receiver.h"

// A door that answers sends whose text "DoorID" equals its id: the flag "Open" sets it. Its
// motion stops at the closed and open poses whatever its curve does.
class EventReceiver_OpenDoorByID : public DoorReceiver {
public:
    EventReceiver_OpenDoorByID() : DoorReceiver(true) {}
    void SetDoorID(std::string id) { _doorID = std::move(id); }
    const std::string& doorID() const { return _doorID; }

    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

private:
    std::string _doorID;
};
