#pragma once

#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/object.h"
#include "story/conversations/actor_conversation.h"

// A character whose animator runs a controller of its own during conversations, one with the
// conversation clip slots; its usual controller comes back when the conversation ends.
class Actor_Conversation_AnimatorOverride : public Actor_Conversation {
public:
    void AssignActorReferences(Actor* newActor) override;  // the base, and the animator's usual controller
    void StartConversation(Conversation* conversation) override;  // the override, then the base
    void StopConversation() override;                             // the usual controller, then the base

    // The controller that spoken lines put their clips into.
    engine::AnimatorOverrideController* aoc() const { return _conversationOverride.Get(); }

    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    void SetConversationOverride(engine::AnimatorOverrideController* controller) {
        _conversationOverride = controller;
    }

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::AnimatorOverrideController> _conversationOverride;
    engine::Ref<engine::RuntimeAnimatorController> _baseAnimator;  // remembered before any conversation
};
