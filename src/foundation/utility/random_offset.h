#pragma once

#include "engine/animation/animator.h"
#include "engine/animation/state_machine_behaviour.h"

// Gives each entry into its animation state a fresh random start, so that many characters playing
// the same idle do not move in step: the state machine's real parameter "Offset" becomes a value
// drawn uniformly from [0, 1].
class RandomOffset : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, int layerIndex) override;
};
