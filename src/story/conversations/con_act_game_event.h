#pragma once

#include "foundation/gameevents/game_event_trigger.h"
#include "story/conversations/conversation_action.h"

// Fires one game-event trigger (its delay applies) and moves on at once.
class ConAct_GameEvent : public ConversationAction {
public:
    void StartAction() override;
    engine::Color GetNodeColor() const override { return {0x03 / 255.0f, 0xA6 / 255.0f, 0xA6 / 255.0f, 1}; }

    void SetGameEventTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _gameEventTrigger = std::move(trigger);
    }

private:
    Corvo::Common::GameEvents::GameEventTrigger _gameEventTrigger;
};
