/*
 * Adds this volume to an actor's Actor_Indoors on entry and takes it out on leaving. Both run the
 * base class's action first, even for a null actor, which is ignored afterwards.
 */
#include "world/props/trigger_object_indoor_volume.h"

#include "player/actor/actor.h"
#include "player/actor/actor_indoors.h"

void TriggerObject_IndoorVolume::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (!actor) return;
    if (Actor_Indoors* indoors = actor->GetBehaviour<Actor_Indoors>()) indoors->AddIndoorsVolume(this);
}

void TriggerObject_IndoorVolume::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    if (!actor) return;
    if (Actor_Indoors* indoors = actor->GetBehaviour<Actor_Indoors>()) indoors->RemoveIndoorsVolume(this);
}
