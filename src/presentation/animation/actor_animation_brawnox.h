#pragma once

#include "engine/core/object.h"
#include "presentation/animation/actor_animation_fighter.h"

class Actor_HeavyPickUp;
class Actor_PushPull;
class Actor_Smashing;
class HeavyPickUp;

// The strong form's driver. Besides the fighter's work it lifts and throws heavy objects (putting
// one down plays the throw as well), smashes walls, and grabs, pushes and pulls crates.
//
// Animator names it adds: "Brawnox/PickUp", "Brawnox/Throw", "Brawnox/SmashStart",
// "Brawnox/SmashSmash", "Brawnox/Reset", "Brawnox/BlockGrab", "Brawnox/BlockRelease" and
// "Brawnox/BlockPushPull".
class Actor_Animation_Brawnox : public Actor_Animation_Fighter {
public:
    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // lifting, smashing, push and pull
    void UpdateBehaviour() override;                       // the crate's push or pull

private:
    void PickUpReceived(HeavyPickUp* heavyPickUp);
    void DropReceived(HeavyPickUp* heavyPickUp);
    void ThrowReceived(HeavyPickUp* heavyPickUp);
    void BeginSmashReceived();
    void SmashSmashReceived();
    void CancelSmashReceived();
    void GrabBoxReceived();
    void ReleaseBoxReceived();
    void Fire(const char* trigger);

    engine::Ref<Actor_HeavyPickUp> _heavyPickUp;  // siblings; each may be none
    engine::Ref<Actor_Smashing> _smashing;
    engine::Ref<Actor_PushPull> _pushPull;
};
