#pragma once

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

// The animation driver of a form: it feeds the animated model's controller from the state of the
// actor's other behaviours.
class Actor_Animation : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    // The controller of the actor's animated model, or none; its transform is the model's pose.
    engine::Animator* animator() const { return _animator.Get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetAnimator(engine::Animator* animator) { _animator = animator; }

private:
    engine::Ref<engine::Animator> _animator;
};
