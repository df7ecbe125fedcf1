/*
 * Passes a slam spot to the actor's ground-slam behaviour when he triggers the volume and clears
 * it on reset. CanTrigger refuses a slammed spot and an actor without that behaviour before asking
 * the base; the two actions look the behaviour up again and tolerate its absence.
 */
#include "forms/ability_objects/trigger_object_ground_slammable.h"

#include "forms/abilities/actor_ground_slam.h"
#include "player/actor/actor.h"

bool TriggerObject_GroundSlammable::CanTrigger(Actor* actor) {
    const GroundSlammable* spot = _groundSlammable.Get();
    if (spot && spot->slammed()) return false;
    if (!actor || !actor->GetBehaviour<Actor_GroundSlam>()) return false;
    return TriggerObject::CanTrigger(actor);
}

void TriggerObject_GroundSlammable::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (!actor) return;
    if (Actor_GroundSlam* slam = actor->GetBehaviour<Actor_GroundSlam>())
        slam->SetHoverSlammable(_groundSlammable.Get());
}

void TriggerObject_GroundSlammable::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    if (!actor) return;
    if (Actor_GroundSlam* slam = actor->GetBehaviour<Actor_GroundSlam>()) slam->ClearHoverSlammable();
}
