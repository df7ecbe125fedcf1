/*
 * Runs the base interaction first, then lifts the player if a death reset is set.
 */
#include "player/actor/interactable_revive.h"

#include "player/actor/actor_death_reset.h"

void Interactable_Revive::Interact(Actor* actor) {
    Interactable::Interact(actor);
    if (Actor_DeathReset* deathReset = _deathReset.Get()) deathReset->GetUp();
}
