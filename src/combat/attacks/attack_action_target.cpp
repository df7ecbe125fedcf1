/*
 * Holds a lock-on for the length of a window, working on the actor's own targeting part, which
 * Initialize caches.
 */
#include "combat/attacks/attack_action_target.h"

#include "combat/attacks/actor_targeting.h"
#include "combat/attacks/attack.h"
#include "player/actor/actor.h"

void AttackAction_Target::Initialize(Attack* attack) {
    AttackAction_Range::Initialize(attack);
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    _targeting = actor ? actor->GetBehaviour<Actor_Targeting>() : nullptr;
}

void AttackAction_Target::SampleTimeInRange(float) {
    Actor_Targeting* targeting = _targeting.Get();
    // Searching only without a target keeps the one already found; after a failed search the next
    // sample tries again.
    if (targeting && !targeting->currentTarget()) targeting->FindAttackTarget();
}

// Runs on samples before the window too, so targeting is also stopped then.
void AttackAction_Target::SampleTimeOutsideRange(float) {
    if (Actor_Targeting* targeting = _targeting.Get()) targeting->StopTargeting();
}

void AttackAction_Target::OnDestroy() {
    if (Actor_Targeting* targeting = _targeting.Get()) targeting->StopTargeting();
}
