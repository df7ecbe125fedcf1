/*
 * Speaks one line: it plays the voice, announces the text, and decides when the conversation may
 * go on. Initialize finds input and actors, StartAction starts the voice, and ActionRoutine runs
 * the line and ends in StopAction, which also cleans up after a line cut short. Mission dialogue
 * reveals its text gradually and waits for confirm; the other types advance by time. The voice
 * instance is shared by these steps and also sets the length.
 */
#include "story/conversations/con_act_speak.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/localisation/lingva.h"
#include "player/actor/actor.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "story/conversations/conversation.h"

void ConAct_Speak::Initialize() {
    Conversation* conversation = parentConversation();
    Actor* player = conversation ? conversation->controlPlayer() : nullptr;
    _input = player ? player->GetBehaviour<Actor_Input>() : nullptr;
    _speakingActor = Actor_Conversation::GetActorByCharacterData(_characterData.Get());
    _speakingToActor = Actor_Conversation::GetActorByCharacterData(_characterSpeakingTo.Get());
    if (!conversation) return;
    conversation->AddActor(_speakingActor.Get());
    conversation->AddActor(_speakingToActor.Get());
}

void ConAct_Speak::StartAction() {
    ConversationAction::StartAction();
    if (_voiceOverEvent.empty()) return;
    _voiceOverEventInstance = engine::Audio::CreateInstance(_voiceOverEvent);
    // The position is taken once, at the start of the line. Without a speaker the voice still
    // starts, with no 3D position set here.
    if (const Actor_Conversation* speaker = _speakingActor.Get()) {
        engine::Audio3DAttributes where;
        where.position = speaker->transform().position();
        _voiceOverEventInstance.Set3DAttributes(where);
    }
    _voiceOverEventInstance.Start();
}

void ConAct_Speak::StopAction() {
    // StartAction stops first: only a line that was being spoken ends.
    const bool wasRunning = actionRunning();
    ConversationAction::StopAction();
    // A line cut short (a newer conversation, the node destroyed) must not leave its voice playing.
    if (_voiceOverEventInstance.IsValid()) {
        _voiceOverEventInstance.Stop(engine::AudioStopMode::Immediate);
        _voiceOverEventInstance.Release();
    }
    // An empty handle makes a second stop skip the audio calls, and keeps Duration from measuring
    // the voice of an earlier run.
    _voiceOverEventInstance = {};
    _isSpeaking = false;
    if (wasRunning) _speakEndEvent.Invoke();
}

void ConAct_Speak::SetStaging(const Staging& staging) {
    _useFillLight = staging.useFillLight;
    _returnToNormalCamera = staging.returnToNormalCamera;
    _manualDOFObject = staging.manualDOFObject;
    _manualDOFCharacter = staging.manualDOFCharacter;
    _useLipFlap = staging.useLipFlap;
    _playDefaultConvoAnimation = staging.playDefaultConvoAnimation;
    _loopAnimation = staging.loopAnimation;
    _loopAnimationClip = staging.loopAnimationClip;
    _lookAt = staging.lookAt;
}

std::string ConAct_Speak::Line() const {
    // The localised line wins over the plain text whenever a lingva is set.
    return _lingva ? _lingva->GetLine() : _text;
}

float ConAct_Speak::Duration() const {
    float duration = 0;
    int milliseconds = 0;
    // The lead-in is subtracted because ActionRoutine has already waited that long while the voice
    // played: 3200 ms leaves 3.2 s minus kLeadIn. With no voice, or if its length can't be read,
    // the text length decides.
    if (_voiceOverEventInstance.IsValid() && _voiceOverEventInstance.GetLength(&milliseconds))
        duration = static_cast<float>(milliseconds) * 0.001f - kLeadIn;
    else
        duration = static_cast<float>(engine::CharacterCount(Line())) * kSecondsPerCharacter;
    // A longer speaker clip stretches the line so that the animation can finish; a shorter one
    // changes nothing.
    if (const engine::AnimationClip* clip = _speakerAnimationClip.Get(); clip && clip->length() > duration)
        duration = clip->length();
    return duration;
}

engine::Routine ConAct_Speak::ActionRoutine() {
    const Conversation* conversation = parentConversation();
    // A node without a conversation runs as a cutscene line, so it ends by time and needs no
    // player input.
    const auto type =
        conversation ? conversation->conversationType() : Conversation::ConversationType::Cutscene;
    const std::string line = Line();
    _nextButtonVisible = false;
    _isSpeaking = true;
    if (line.empty())
        engine::Log::Warning(
            "ConAct_Speak \"{}\" has an empty line; it shows nothing. Give it a text or a lingva.",
            gameObject().name());
    _speakStartEvent.Invoke(_characterData.Get(), line, type);
    co_await engine::NextFrame{};
    co_await engine::WaitSeconds{kLeadIn};
    _nextButtonVisible = true;
    float duration = Duration();

    if (type == Conversation::ConversationType::MissionDialogue) {
        const auto confirmed = [this] {
            const InputSystem_Menu* menu = MenuActions(_input.Get());
            return menu && menu->confirm.onDown();
        };
        const int characters = engine::CharacterCount(line);
        // An empty line counts as fully shown, which also keeps the division by characters below
        // from dividing by zero.
        _currentVisibleCharactersRatio = characters == 0 ? 1.0f : 0.0f;
        while (_currentVisibleCharactersRatio < 1) {
            const float dt = engine::Time::deltaTime();
            // The step is a share of the whole line: at 30 characters per second, a 0.1 s frame
            // shows 3 characters, which adds 0.05 for a line of 60.
            _currentVisibleCharactersRatio += _charactersPerSecond * dt / static_cast<float>(characters);
            // Confirm completes the text at once, and Arabic is shown whole from the first pass.
            if (confirmed() ||
                Corvo::Lingva::Lingva::currentLanguage() == Corvo::Lingva::LingvaLanguage::Arabic)
                _currentVisibleCharactersRatio = 1;
            _currentVisibleCharactersRatio = std::min(_currentVisibleCharactersRatio, 1.0f);
            duration -= dt;
            // Also waited after the last step, so the press that completed the text is not taken
            // as the one that leaves the line.
            co_await engine::NextFrame{};
        }
        bool pressed = false;
        while (true) {
            duration -= engine::Time::deltaTime();
            // Running out of time only ends the speaking state; the line stays until the player
            // confirms.
            _isSpeaking = !engine::TimeExceeds(0, duration);
            // Leaves one frame after the press, so the next node does not see the same confirm.
            if (pressed) break;
            pressed = confirmed();
            co_await engine::NextFrame{};
        }
    } else {
        // The rest can be zero or negative when the voice is no longer than the lead-in; then only
        // the single frame below is waited.
        if (duration > 0) co_await engine::WaitSeconds{duration};
        co_await engine::NextFrame{};
    }

    _isSpeaking = false;
    if (_voiceOverEventInstance.IsValid()) {
        _voiceOverEventInstance.Stop(engine::AudioStopMode::Immediate);
        _voiceOverEventInstance.Release();
    }
    // Called while the action still counts as running, so the end event goes out for a line that
    // finished by itself too.
    StopAction();
}

engine::Color ConAct_Speak::GetNodeColor() const {
    return {0xF2 / 255.0f, 0xE5 / 255.0f, 0x30 / 255.0f, 1};
}
