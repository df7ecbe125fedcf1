/*
 * Adds two signals to the fighter's animation: a flag worked out anew from the bridge ability on
 * each update, and a trigger sent when the shield ability raises its event. AssignActorReferences
 * looks both abilities up and subscribes to the shield, so it has to run before either signal can
 * follow them.
 */
#include "presentation/animation/actor_animation_glasshorn.h"

#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_shield.h"
#include "player/actor/actor.h"

void Actor_Animation_Glasshorn::AssignActorReferences(Actor* newActor) {
    Actor_Animation_Fighter::AssignActorReferences(newActor);
    // Without an animator nothing is looked up or subscribed here; UpdateBridging copes with a
    // bridge that is none.
    if (!animator()) return;
    _crystalBridge = GetBehaviour<Actor_CrystalBridge>();
    _crystalShield = GetBehaviour<Actor_CrystalShield>();
    if (Actor_CrystalShield* shield = _crystalShield.Get())
        shield->activateShieldEvent().AddListener(this, &Actor_Animation_Glasshorn::ActivateShieldReceived);
}

void Actor_Animation_Glasshorn::UpdateBehaviour() {
    Actor_Animation_Fighter::UpdateBehaviour();
    if (!animator()) return;
    UpdateBridging();
}

void Actor_Animation_Glasshorn::TerminateBehaviour() {
    Actor_Animation_Fighter::TerminateBehaviour();
    // A glide cut short by a form switch would otherwise leave the model gliding when it returns.
    if (engine::Animator* animator = this->animator()) animator->SetBool("Glasshorn/Bridging", false);
}

void Actor_Animation_Glasshorn::UpdateBridging() {
    const Actor_CrystalBridge* bridge = _crystalBridge.Get();
    engine::Animator* animator = this->animator();
    if (!bridge || !animator) return;
    // Comparing with the one state means that any other bridge state clears the flag, so the glide
    // ends on the next update after the bridge leaves Bridging.
    animator->SetBool("Glasshorn/Bridging",
                      bridge->bridgeState() == Actor_CrystalBridge::BridgeState::Bridging);
}

void Actor_Animation_Glasshorn::ActivateShieldReceived() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("Glasshorn/Shield");
}
