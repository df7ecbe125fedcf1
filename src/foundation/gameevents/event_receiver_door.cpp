/*
 * Filters sends by object identity, then changes only the target state; the base's Update does the
 * moving.
 */
#include "foundation/gameevents/event_receiver_door.h"

void EventReceiver_Door::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    if (payload.GetObject<engine::GameObject>("Door") != &gameObject()) return;
    if (payload.GetBool("Toggle"))
        ToggleOpen();
    else
        _open = payload.GetBool("Open");
}
