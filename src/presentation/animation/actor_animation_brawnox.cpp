/*
 * Turns the events of the lifting, smashing and push-pull siblings into animator triggers, on top
 * of what the fighter driver already plays. AssignActorReferences finds the siblings and
 * subscribes; after that each event runs a small handler that passes its trigger name to Fire. The
 * push or pull amount changes continuously, so UpdateBehaviour polls it every frame instead of
 * waiting for an event. The siblings are independent: where one is absent, only its own animations
 * drop out.
 */
#include "presentation/animation/actor_animation_brawnox.h"

#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_smashing.h"
#include "player/traversal/actor_push_pull.h"

void Actor_Animation_Brawnox::AssignActorReferences(Actor* newActor) {
    Actor_Animation_Fighter::AssignActorReferences(newActor);
    // Without an animator no sibling is looked up and no event is subscribed, so an animator
    // supplied later gets none of these triggers until references are assigned again.
    if (!animator()) return;
    _heavyPickUp = GetBehaviour<Actor_HeavyPickUp>();
    _smashing = GetBehaviour<Actor_Smashing>();
    _pushPull = GetBehaviour<Actor_PushPull>();
    if (Actor_HeavyPickUp* lift = _heavyPickUp.Get()) {
        lift->pickUpEvent().AddListener(this, &Actor_Animation_Brawnox::PickUpReceived);
        lift->dropEvent().AddListener(this, &Actor_Animation_Brawnox::DropReceived);
        lift->throwEvent().AddListener(this, &Actor_Animation_Brawnox::ThrowReceived);
    }
    if (Actor_Smashing* smashing = _smashing.Get()) {
        smashing->smashBeginEvent().AddListener(this, &Actor_Animation_Brawnox::BeginSmashReceived);
        smashing->smashSmashEvent().AddListener(this, &Actor_Animation_Brawnox::SmashSmashReceived);
        smashing->smashCancelEvent().AddListener(this, &Actor_Animation_Brawnox::CancelSmashReceived);
    }
    if (Actor_PushPull* pushPull = _pushPull.Get()) {
        pushPull->grabBoxEvent().AddListener(this, &Actor_Animation_Brawnox::GrabBoxReceived);
        pushPull->releaseBoxEvent().AddListener(this, &Actor_Animation_Brawnox::ReleaseBoxReceived);
    }
}

void Actor_Animation_Brawnox::UpdateBehaviour() {
    Actor_Animation_Fighter::UpdateBehaviour();
    engine::Animator* animator = this->animator();
    if (!animator) return;
    // Without the sibling the parameter is not written at all, not even with 0.
    if (const Actor_PushPull* pushPull = _pushPull.Get())
        animator->SetFloat("Brawnox/BlockPushPull", pushPull->pushPullValue());
}

void Actor_Animation_Brawnox::Fire(const char* trigger) {
    // A trigger that arrives while there is no animator is dropped; nothing is queued for later.
    if (engine::Animator* animator = this->animator()) animator->SetTrigger(trigger);
}

void Actor_Animation_Brawnox::PickUpReceived(HeavyPickUp*) {
    Fire("Brawnox/PickUp");
}

// Putting an object down is played as a throw: the state machine has one way out of the hold.
void Actor_Animation_Brawnox::DropReceived(HeavyPickUp*) {
    Fire("Brawnox/Throw");
}

void Actor_Animation_Brawnox::ThrowReceived(HeavyPickUp*) {
    Fire("Brawnox/Throw");
}

void Actor_Animation_Brawnox::BeginSmashReceived() {
    Fire("Brawnox/SmashStart");
}

void Actor_Animation_Brawnox::SmashSmashReceived() {
    Fire("Brawnox/SmashSmash");
}

void Actor_Animation_Brawnox::CancelSmashReceived() {
    // A cancelled smash goes out under the general name "Brawnox/Reset", so a search for the smash
    // triggers alone will miss it.
    Fire("Brawnox/Reset");
}

void Actor_Animation_Brawnox::GrabBoxReceived() {
    Fire("Brawnox/BlockGrab");
}

void Actor_Animation_Brawnox::ReleaseBoxReceived() {
    Fire("Brawnox/BlockRelease");
}
