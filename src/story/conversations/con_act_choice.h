#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation_action.h"

class Actor_Input;

// The control player picks one answer (menu up and down, then confirm); the node leaves through the
// exit of that answer. The question is announced as a mission-dialogue line in every type.
class ConAct_Choice : public ConversationAction {
public:
    void Initialize() override;
    void StopAction() override;  // the base stop, then speakEndEvent
    engine::Routine ActionRoutine() override;
    ConversationAction* GetNextAction() override;  // the exit of the current answer
    int32_t GetConnectionCount() const override { return static_cast<int32_t>(_choiceList.size()); }
    void ValidateConnections() override;  // one exit per answer, labelled with its text
    engine::Color GetNodeColor() const override;

    // ---- Run-time ---------------------------------------------------------------------------------
    int32_t currentChoiceIndex() const { return _currentChoiceIndex; }
    SpeakEvent& speakStartEvent() { return _speakStartEvent; }
    Corvo::Common::Utility::SecureEvent<>& speakEndEvent() { return _speakEndEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    CharacterData* characterData() const { return _characterData.Get(); }
    const std::string& text() const { return _text; }
    const std::vector<std::string>& choiceList() const { return _choiceList; }
    void SetCharacters(CharacterData* asking, CharacterData* speakingTo) {
        _characterData = asking;
        _characterSpeakingTo = speakingTo;
    }
    void SetText(std::string text) { _text = std::move(text); }
    void SetChoiceList(std::vector<std::string> choices) { _choiceList = std::move(choices); }

private:
    engine::Ref<CharacterData> _characterData;        // who asks
    engine::Ref<CharacterData> _characterSpeakingTo;  // who is asked
    std::string _text;                                // the question, plain text
    std::vector<std::string> _choiceList;             // one answer per exit; must not be empty
    engine::Ref<Actor_Input> _input;                  // the control player's
    SpeakEvent _speakStartEvent;
    Corvo::Common::Utility::SecureEvent<> _speakEndEvent;
    int32_t _currentChoiceIndex = 0;
};
