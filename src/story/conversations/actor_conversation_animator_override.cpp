#include "story/conversations/actor_conversation_animator_override.h"

void Actor_Conversation_AnimatorOverride::AssignActorReferences(Actor* newActor) {
    Actor_Conversation::AssignActorReferences(newActor);
    // Called again on every change of the behaviour set: an animator already running the
    // conversation controller must not have it remembered as its usual one.
    if (engine::Animator* animator = _animator.Get()) {
        engine::RuntimeAnimatorController* current = animator->runtimeAnimatorController();
        if (current != _conversationOverride.Get()) _baseAnimator = current;
    }
}

void Actor_Conversation_AnimatorOverride::StartConversation(Conversation* conversation) {
    if (engine::Animator* animator = _animator.Get(); animator && _conversationOverride)
        animator->SetRuntimeAnimatorController(_conversationOverride.Get());
    Actor_Conversation::StartConversation(conversation);
}

void Actor_Conversation_AnimatorOverride::StopConversation() {
    if (engine::Animator* animator = _animator.Get(); animator && _baseAnimator)
        animator->SetRuntimeAnimatorController(_baseAnimator.Get());
    Actor_Conversation::StopConversation();
}
