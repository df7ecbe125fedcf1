#pragma once

#include "engine/animation/animator_state_hook.h"

// Attached to conversation gesture states: entering one raises the character's
// conversationAnimStartEvent with the state's length, so the driver can lift the arm-adjustment
// layer for as long as the gesture plays. Characters without ConversationAnimationEvents are skipped.
class ToggleAdjustLayer : public engine::AnimatorStateHook {
public:
    void OnStateEnter(engine::Animator& animator, int layer, float length) override;
};
