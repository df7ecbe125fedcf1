#pragma once

#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/localisation/lingva_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation_action.h"
#include "story/conversations/conversation_camera_shot.h"

class Actor_Input;

// A character says a line. In mission dialogue it types out and waits for the confirm button (a
// first press completes the typing, a second ends the line); in every other type it ends by itself
// after its duration: the voice line's length, else 0.05 s per character, stretched to the
// speaker's clip when that is longer.
class ConAct_Speak : public ConversationAction {
public:
    static constexpr float kLeadIn = 0.25f;               // game seconds before the line may end
    static constexpr float kSecondsPerCharacter = 0.05f;  // without a voice line

    void Initialize() override;
    void StartAction() override;  // the base start, then the voice line
    // The base stop, then speakEndEvent; a voice line still held is stopped at once and released.
    void StopAction() override;
    engine::Routine ActionRoutine() override;
    engine::Color GetNodeColor() const override;

    // ---- Run-time ---------------------------------------------------------------------------------
    float currentVisibleCharactersRatio() const { return _currentVisibleCharactersRatio; }  // 0 to 1
    bool nextButtonVisible() const { return _nextButtonVisible; }
    bool isSpeaking() const { return _isSpeaking; }
    const engine::AudioEventInstance& voiceOverEventInstance() const { return _voiceOverEventInstance; }
    Actor_Conversation* speakingActor() const { return _speakingActor.Get(); }
    SpeakEvent& speakStartEvent() { return _speakStartEvent; }
    Corvo::Common::Utility::SecureEvent<>& speakEndEvent() { return _speakEndEvent; }
    std::string Line() const;  // the localised line when set, else the plain text

    // ---- Authoring --------------------------------------------------------------------------------
    CharacterData* characterData() const { return _characterData.Get(); }
    CharacterData* characterSpeakingTo() const { return _characterSpeakingTo.Get(); }
    void ChangeCharacter(CharacterData* character) { _characterData = character; }
    void SetCharacters(CharacterData* speaker, CharacterData* speakingTo) {
        _characterData = speaker;
        _characterSpeakingTo = speakingTo;
    }
    void SetText(std::string text) { _text = std::move(text); }
    void SetLingva(Corvo::Lingva::LingvaData* lingva) { _lingva = lingva; }
    void SetVoiceOverEvent(std::string path) { _voiceOverEvent = std::move(path); }
    void SetSpeakerAnimationClip(engine::AnimationClip* clip) { _speakerAnimationClip = clip; }
    engine::AnimationClip* speakerAnimationClip() const { return _speakerAnimationClip.Get(); }

    // Staging, read by the conversation cameras, the image effects and the speaker's animation.
    struct Staging {
        bool useFillLight = false;
        bool returnToNormalCamera = false;                // the custom shot gives way to the speaker framing
        engine::Ref<engine::GameObject> manualDOFObject;  // focus when there is no focus character
        engine::Ref<CharacterData> manualDOFCharacter;    // focus on his actor first
        bool useLipFlap = true;
        bool playDefaultConvoAnimation = true;  // one of the speaker's talk clips when no clip is set
        bool loopAnimation = false;
        engine::Ref<engine::AnimationClip> loopAnimationClip;
        bool lookAt = true;  // the speaker's head turns to the listener (mission dialogue only)
    };
    void SetStaging(const Staging& staging);
    // The shot the camera holds from this line on, until a later line returns to the speaker
    // framing or names another shot; none: the camera stays as it is.
    ConversationCameraShot* cameraShot() const { return _cameraShot.Get(); }
    void SetCameraShot(ConversationCameraShot* shot) { _cameraShot = shot; }
    bool useFillLight() const { return _useFillLight; }
    bool returnToNormalCamera() const { return _returnToNormalCamera; }
    engine::GameObject* manualDOFObject() const { return _manualDOFObject.Get(); }
    CharacterData* manualDOFCharacter() const { return _manualDOFCharacter.Get(); }
    bool useLipFlap() const { return _useLipFlap; }
    bool playDefaultConvoAnim() const { return _playDefaultConvoAnimation; }
    bool loopAnim() const { return _loopAnimation; }
    engine::AnimationClip* loopAnimationClip() const { return _loopAnimationClip.Get(); }
    bool lookAt() const { return _lookAt; }
    void SetCharactersPerSecond(float perSecond) { _charactersPerSecond = perSecond; }

private:
    float Duration() const;  // seconds the line lasts after its lead-in

    engine::Ref<CharacterData> _characterData;        // the speaker
    engine::Ref<CharacterData> _characterSpeakingTo;  // the listener
    std::string _text;                                // the line when there is no lingva
    engine::Ref<Corvo::Lingva::LingvaData> _lingva;
    engine::Ref<ConversationCameraShot> _cameraShot;
    bool _useFillLight = false;
    bool _returnToNormalCamera = false;
    engine::Ref<engine::GameObject> _manualDOFObject;
    engine::Ref<CharacterData> _manualDOFCharacter;
    engine::Ref<engine::AnimationClip> _speakerAnimationClip;  // also stretches the line
    bool _useLipFlap = true;
    bool _playDefaultConvoAnimation = true;
    bool _loopAnimation = false;
    engine::Ref<engine::AnimationClip> _loopAnimationClip;
    bool _lookAt = true;
    std::string _voiceOverEvent;  // audio event path; empty: no voice
    engine::AudioEventInstance _voiceOverEventInstance;
    float _charactersPerSecond = 30;  // typewriter speed
    engine::Ref<Actor_Input> _input;  // the control player's
    engine::Ref<Actor_Conversation> _speakingActor;
    engine::Ref<Actor_Conversation> _speakingToActor;
    float _currentVisibleCharactersRatio = 0;
    bool _nextButtonVisible = false;
    bool _isSpeaking = false;
    SpeakEvent _speakStartEvent;
    Corvo::Common::Utility::SecureEvent<> _speakEndEvent;
};
