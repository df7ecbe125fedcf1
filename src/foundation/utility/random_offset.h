#pragma once

#include "engine/animation/animator.h"
#include "engine/animation/animator_state_hook.h"

// Gives each entry into its animation state a fresh random start, so that many characters playing
// the same idle do not move in step: the animator's real parameter "Offset" becomes a value drawn
// uniformly from [0, 1]. Attached to a state of a controller (AnimatorController::AddStateHook).
class RandomOffset : public engine::AnimatorStateHook {
public:
    void OnStateEnter(engine::Animator& animator, int layer, float length) override;
};
