/*
 * Writes the point's world position into the entering actor's death reset, after the base trigger
 * action.
 */
#include "player/actor/trigger_object_set_last_safe_position.h"

#include "player/actor/actor.h"
#include "player/actor/actor_death_reset.h"

void TriggerObject_SetLastSafePosition::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    const engine::GameObject* point = _safeRespawnPos.Get();
    // Without a point the zone acts as a plain trigger and leaves the last safe position
    // unchanged.
    if (!actor || !point) return;
    if (Actor_DeathReset* deathReset = actor->GetBehaviour<Actor_DeathReset>())
        deathReset->SetLastSafePos(point->transform().position());
}
