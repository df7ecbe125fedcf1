/*
 * Sends the configured game event once the base action has run.
 */
#include "foundation/gameevents/trigger_object_game_event.h"

void TriggerObject_GameEvent::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    _eventTrigger.Trigger(true);
}
