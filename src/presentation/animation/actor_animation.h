#pragma once

#include "engine/animation/animation_clip.h"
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
    int conversationClipIndex() const { return _conversationClipIndex; }  // the slot pair last used

    // ---- Conversation poses -----------------------------------------------------------------------
    // Plays a clip through the conversation slots: the two slot pairs ("Conversation_Base" and
    // "Conversation_Loop" + 0 or 1) take turns, so a new clip blends in from the one playing. The
    // animator's controller must be an override controller for the clip to reach it; the parameters
    // "ConversationIndex" and "ConversationLoop" and the trigger "Conversation" are set either way.
    void PlayConversationAnimation(engine::AnimationClip* clip, bool loop,
                                   engine::AnimationClip* loopClip = nullptr);
    void ResetAnimation();  // the conversation loop ends ("ConversationLoop" false)

    // ---- Authoring --------------------------------------------------------------------------------
    void SetAnimator(engine::Animator* animator) { _animator = animator; }

private:
    engine::Ref<engine::Animator> _animator;
    int _conversationClipIndex = 1;  // 0 or 1; the first clip goes to slot pair 0
};
