/*
 * Adds this zone to the actor's ground detection on entry and takes it off on exit, each time
 * after the base trigger action.
 */
#include "player/actor/unsafe_dry_land_zone.h"

#include "player/actor/actor.h"
#include "player/actor/actor_safe_ground_detection.h"

void UnsafeDryLandZone::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (!actor) return;
    if (auto* detection = actor->GetBehaviour<Actor_SafeGroundDetection>())
        detection->RegisterUnsafeDryLandZone(this);
}

void UnsafeDryLandZone::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    if (!actor) return;
    // Passes the same pointer as at registration, so the entry removed is this zone's own.
    if (auto* detection = actor->GetBehaviour<Actor_SafeGroundDetection>())
        detection->RemoveUnsafeDryLandZone(this);
}
