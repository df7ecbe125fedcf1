/*
 * Handles actors entering and leaving water: a shallow zone is held by the actor's water behaviour
 * until he leaves, while a reset zone only starts a reset.
 */
#include "player/actor/water_zone.h"

#include "combat/enemies/actor_enemy.h"
#include "engine/runtime/runtime.h"
#include "player/actor/actor.h"
#include "player/actor/actor_water.h"

void WaterZone::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (!actor) return;
    if (Actor_Water* water = actor->GetBehaviour<Actor_Water>()) {
        if (!_resetZone)
            water->RegisterWaterZone(this);
        else if (!water->resetting())
            water->ResetToSafety();
    }
    // Comes last because it destroys the object the steps above work on; it needs no water
    // behaviour.
    if (actor->GetBehaviour<Actor_Enemy>()) engine::Destroy(&actor->gameObject());
}

void WaterZone::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    // A reset zone was never registered on entry, so there is nothing to remove.
    if (!actor || _resetZone) return;
    if (Actor_Water* water = actor->GetBehaviour<Actor_Water>()) water->RemoveWaterZone(this);
}
