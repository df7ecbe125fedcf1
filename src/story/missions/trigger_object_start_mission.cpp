/*
 * Passes an actor's entry on to the authored event trigger.
 */
#include "story/missions/trigger_object_start_mission.h"

void TriggerObject_StartMission::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    _eventTrigger.Trigger(true);
}
