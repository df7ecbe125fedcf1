/*
 * A matching send sets only the target state; the base's Update moves the door.
 */
#include "foundation/gameevents/event_receiver_open_door_by_id.h"

void EventReceiver_OpenDoorByID::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    if (payload.GetString("DoorID") == _doorID) _open = payload.GetBool("Open");
}
