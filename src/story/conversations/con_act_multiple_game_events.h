#pragma once

#include "foundation/gameevents/game_event_trigger.h"
#include "story/conversations/conversation_action.h"

// Runs a list of game-event triggers (their delays apply) and moves on at once.
class ConAct_MultipleGameEvents : public ConversationAction {
public:
    void StartAction() override;
    engine::Color GetNodeColor() const override { return {0x03 / 255.0f, 0xA6 / 255.0f, 0xA6 / 255.0f, 1}; }

    void SetGameEventTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _gameEventTriggers = std::move(triggers);
    }

private:
    Corvo::Common::GameEvents::GameEventTriggerList _gameEventTriggers;
};
