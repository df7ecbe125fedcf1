#pragma once

#include "engine/core/object.h"
#include "presentation/animation/actor_animation_fighter.h"

class Actor_CrystalBridge;
class Actor_CrystalShield;

// The crystal form's driver: the fighter's work, plus the bridge glide held as a flag and the
// shield's raising played as a trigger.
//
// Animator names it adds: "Glasshorn/Bridging" (flag, every frame while the bridge glides; cleared
// when the form is taken off) and "Glasshorn/Shield" (trigger).
class Actor_Animation_Glasshorn : public Actor_Animation_Fighter {
public:
    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // the bridge and the shield
    void UpdateBehaviour() override;                       // the fighter's, then the bridging flag
    void TerminateBehaviour() override;                    // the fighter's, then the flag cleared

protected:
    // Further steps and handlers, in their slot order.
    virtual void UpdateBridging();
    virtual void ActivateShieldReceived();

private:
    engine::Ref<Actor_CrystalBridge> _crystalBridge;  // siblings; each may be none
    engine::Ref<Actor_CrystalShield> _crystalShield;
};
