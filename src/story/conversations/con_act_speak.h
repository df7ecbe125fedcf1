#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/core/object.h"
#include "story/conversations/character_data.h"
#include "story/conversations/conversation_action.h"

// A spoken line: who says it to whom, and how the speaker's model acts it out.
class ConAct_Speak : public ConversationAction {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    CharacterData* characterData() const { return _characterData.Get(); }  // the speaker
    CharacterData* characterSpeakingTo() const { return _characterSpeakingTo.Get(); }
    engine::AnimationClip* speakerAnimationClip() const { return _speakerAnimationClip.Get(); }
    bool useLipFlap() const { return _useLipFlap; }
    // Without a clip of its own the speaker plays one of his character's talk clips.
    bool playDefaultConvoAnimation() const { return _playDefaultConvoAnimation; }
    bool loopAnimation() const { return _loopAnimation; }
    engine::AnimationClip* loopAnimationClip() const { return _loopAnimationClip.Get(); }
    bool lookAt() const { return _lookAt; }          // speakers turn their heads toward the listener
    bool isSpeaking() const { return _isSpeaking; }  // the line is still being said

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCharacters(CharacterData* speaker, CharacterData* speakingTo) {
        _characterData = speaker;
        _characterSpeakingTo = speakingTo;
    }
    void SetSpeakerAnimation(engine::AnimationClip* clip, bool loop = false,
                             engine::AnimationClip* loopClip = nullptr) {
        _speakerAnimationClip = clip;
        _loopAnimation = loop;
        _loopAnimationClip = loopClip;
    }
    void SetUseLipFlap(bool use) { _useLipFlap = use; }
    void SetPlayDefaultConvoAnimation(bool play) { _playDefaultConvoAnimation = play; }
    void SetLookAt(bool lookAt) { _lookAt = lookAt; }

    // ---- Written by the line's run (and by tests) -------------------------------------------------
    void SetIsSpeaking(bool speaking) { _isSpeaking = speaking; }

private:
    engine::Ref<CharacterData> _characterData;
    engine::Ref<CharacterData> _characterSpeakingTo;
    engine::Ref<engine::AnimationClip> _speakerAnimationClip;  // may be none
    bool _useLipFlap = true;
    bool _playDefaultConvoAnimation = true;
    bool _loopAnimation = false;
    engine::Ref<engine::AnimationClip> _loopAnimationClip;  // may be none
    bool _lookAt = true;
    bool _isSpeaking = false;
};
