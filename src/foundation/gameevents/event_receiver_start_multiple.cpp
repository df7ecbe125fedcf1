/*
 * Each send hands the whole list to the event manager; the incoming payload is not passed on.
 */
#include "foundation/gameevents/event_receiver_start_multiple.h"

#include "foundation/gameevents/game_event_manager.h"

void EventReceiver_StartMultiple::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo&) {
    Corvo::Common::GameEvents::GameEventManager::Execute(_eventTriggers);
}
