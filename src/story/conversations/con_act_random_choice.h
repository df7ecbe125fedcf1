/*
 * Conversation node whose exit is drawn when the conversation moves on. One number serves both as
 * its exit count and as the limit of the draw.
 */
#pragma once

#include "engine/core/log.h"
#include "story/conversations/conversation_action.h"

// Leaves through one of its exits, uniformly at random.
class ConAct_RandomChoice : public ConversationAction {
public:
    ConversationAction* GetNextAction() override;
    int32_t GetConnectionCount() const override { return _numberOfChoices; }
    engine::Color GetNodeColor() const override { return {0xa7 / 255.0f, 0xda / 255.0f, 0xd5 / 255.0f, 1}; }

    void SetNumberOfChoices(int32_t count) { _numberOfChoices = count; }

private:
    // At zero or below there is nothing to draw from, and GetNextAction returns null.
    int32_t _numberOfChoices = 0;
};
