/*
 * Hands its element to the free running of an actor inside the trigger and withdraws it on reset;
 * actors without that behaviour are ignored.
 */
#include "player/traversal/free_running_jump_on_zone.h"

#include "player/actor/actor.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/free_run_element.h"

void FreeRunningJumpOnZone::UpdateInTrigger(Actor* actor) {
    TriggerObject::UpdateInTrigger(actor);
    if (actor == nullptr) return;
    if (Actor_FreeRunning* freeRunning = actor->GetBehaviour<Actor_FreeRunning>())
        freeRunning->SetJumpOnElementFromZone(_freeRunElement.Get());
}

void FreeRunningJumpOnZone::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    if (actor == nullptr) return;
    if (Actor_FreeRunning* freeRunning = actor->GetBehaviour<Actor_FreeRunning>())
        freeRunning->SetJumpOnElementFromZone(nullptr);
}
