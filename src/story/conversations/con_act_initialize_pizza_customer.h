#pragma once

#include "engine/core/object.h"
#include "story/conversations/conversation_action.h"

// Hands the conversation's lines to the delivery customer: while the delivery minigame runs, every
// spoken line of this conversation is said by the character of its current customer. The speakers'
// actors found when the conversation started stay as they were, so a voice line still sounds from
// the authored speaker while the name, the framing and the animation follow the customer.
class ConAct_InitializePizzaCustomer : public ConversationAction {
public:
    void StartAction() override;  // the base start, then the hand-over
    engine::Color GetNodeColor() const override { return {1, 0.5f, 0, 1}; }
};
