/*
 * Start hands the whole list to the event manager in one call.
 */
#include "foundation/gameevents/event_trigger_start_multiple.h"

#include "foundation/gameevents/game_event_manager.h"

void EventTrigger_StartMultiple::Start() {
    Corvo::Common::GameEvents::GameEventManager::Execute(_eventTriggers);
}
