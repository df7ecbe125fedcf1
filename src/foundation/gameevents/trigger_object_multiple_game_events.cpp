/*
 * Runs one event list after the base action and another after the base reset; the actor goes to
 * the base only, not the lists.
 */
#include "foundation/gameevents/trigger_object_multiple_game_events.h"

#include "foundation/gameevents/game_event_manager.h"

void TriggerObject_MultipleGameEvents::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    Corvo::Common::GameEvents::GameEventManager::Execute(_gameEventsToTrigger);
}

void TriggerObject_MultipleGameEvents::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    Corvo::Common::GameEvents::GameEventManager::Execute(_gameEventsOnReset);
}
