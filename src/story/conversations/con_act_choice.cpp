/*
 * Asks a question and waits for the control player's menu input. Initialize finds that input and
 * registers both characters' actors; ActionRoutine then announces the question, moves
 * _currentChoiceIndex and stops the node on confirm. GetNextAction turns the index into an exit,
 * so answer order and exit order must stay the same.
 */
#include "story/conversations/con_act_choice.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "story/conversations/conversation.h"

void ConAct_Choice::Initialize() {
    Conversation* conversation = parentConversation();
    Actor* player = conversation ? conversation->controlPlayer() : nullptr;
    _input = player ? player->GetBehaviour<Actor_Input>() : nullptr;
    if (!conversation) return;
    conversation->AddActor(Actor_Conversation::GetActorByCharacterData(_characterData.Get()));
    conversation->AddActor(Actor_Conversation::GetActorByCharacterData(_characterSpeakingTo.Get()));
}

void ConAct_Choice::StopAction() {
    // StartAction stops first: only a question that was being asked ends.
    const bool wasRunning = actionRunning();
    ConversationAction::StopAction();
    if (wasRunning) _speakEndEvent.Invoke();
}

engine::Routine ConAct_Choice::ActionRoutine() {
    const int32_t count = static_cast<int32_t>(_choiceList.size());
    if (count == 0) {
        // No answer to pick: the node ends at once and the conversation with it (no exit).
        engine::Log::Warning(
            "ConAct_Choice \"{}\" has no answers; the conversation ends here. Add answers to it.",
            gameObject().name());
        StopAction();
        co_return;
    }
    _speakStartEvent.Invoke(_characterData.Get(), _text, Conversation::ConversationType::MissionDialogue);
    // Gives up one frame before reading input, so a confirm press from the frame the question
    // appears in does not answer it.
    co_await engine::NextFrame{};
    while (true) {
        const InputSystem_Menu* menu = MenuActions(_input.Get());
        if (menu && menu->confirm.onDown()) {
            // Lets the confirming press pass before the node stops, so that the next node does not
            // react to it too.
            co_await engine::NextFrame{};
            break;
        }
        if (menu) {
            if (menu->moveUp.onDown()) --_currentChoiceIndex;
            if (menu->moveDown.onDown()) ++_currentChoiceIndex;
            // Wraps both ways. With 3 answers, up from 0 gives -1, then -1 + 3 = 2; down from 2
            // gives 3, then 0. Adding count is needed because % keeps the sign of a negative
            // index.
            _currentChoiceIndex = ((_currentChoiceIndex % count) + count) % count;
        }
        co_await engine::NextFrame{};
    }
    StopAction();
}

ConversationAction* ConAct_Choice::GetNextAction() {
    if (_choiceList.empty()) return nullptr;
    return ConnectionTarget(_currentChoiceIndex);
}

void ConAct_Choice::ValidateConnections() {
    ConversationAction::ValidateConnections();
    for (size_t i = 0; i < _choiceList.size(); ++i) SetConnectionLabel(i, _choiceList[i]);
}

engine::Color ConAct_Choice::GetNodeColor() const {
    return {0xF2 / 255.0f, 0xE5 / 255.0f, 0x30 / 255.0f, 1};
}
