#include "presentation/animation/actor_animation.h"

#include <string>

#include "engine/animation/animator_override_controller.h"

void Actor_Animation::PlayConversationAnimation(engine::AnimationClip* clip, bool loop,
                                                engine::AnimationClip* loopClip) {
    engine::Animator* animator = _animator.Get();
    if (!animator || !clip) return;
    _conversationClipIndex = 1 - _conversationClipIndex;
    const std::string index = std::to_string(_conversationClipIndex);
    if (auto* slots =
            dynamic_cast<engine::AnimatorOverrideController*>(animator->runtimeAnimatorController())) {
        slots->SetClip("Conversation_Base" + index, clip);
        if (loop && loopClip) slots->SetClip("Conversation_Loop" + index, loopClip);
    }
    animator->SetInteger("ConversationIndex", _conversationClipIndex);
    animator->SetBool("ConversationLoop", loop);
    animator->SetTrigger("Conversation");
}

void Actor_Animation::ResetAnimation() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("ConversationLoop", false);
}
