#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/core/object.h"
#include "story/conversations/character_data.h"
#include "story/conversations/conversation_action.h"

// A node that has a character play a clip, once or looping.
class ConAct_Animation : public ConversationAction {
public:
    CharacterData* characterData() const { return _characterData.Get(); }
    engine::AnimationClip* animationClip() const { return _animationClip.Get(); }  // may be none
    bool loop() const { return _loop; }

    void Set(CharacterData* character, engine::AnimationClip* clip, bool loop = false) {
        _characterData = character;
        _animationClip = clip;
        _loop = loop;
    }

private:
    engine::Ref<CharacterData> _characterData;
    engine::Ref<engine::AnimationClip> _animationClip;
    bool _loop = false;
};
