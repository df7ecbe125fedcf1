#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/core/object.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation_action.h"

// A character plays a clip through his conversation slots (looping when asked) and the
// conversation moves on at once.
class ConAct_Animation : public ConversationAction {
public:
    void Initialize() override;  // finds the character's actor and adds him to the conversation
    // The base start; the character's animation driver hears the node start and plays the clip.
    void StartAction() override;
    engine::Color GetNodeColor() const override { return {0.55f, 0.39f, 0.78f, 1}; }

    Actor_Conversation* animatingActor() const { return _animatingActor.Get(); }
    CharacterData* characterData() const { return _characterData.Get(); }
    engine::AnimationClip* animationClip() const { return _animationClip.Get(); }  // may be none
    bool loop() const { return _loop; }
    void SetCharacterData(CharacterData* character) { _characterData = character; }
    void SetAnimationClip(engine::AnimationClip* clip, bool loop) {
        _animationClip = clip;
        _loop = loop;
    }

private:
    engine::Ref<CharacterData> _characterData;
    engine::Ref<engine::AnimationClip> _animationClip;
    bool _loop = false;
    engine::Ref<Actor_Conversation> _animatingActor;  // found when the run starts
};
