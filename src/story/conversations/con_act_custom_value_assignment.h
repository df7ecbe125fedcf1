/*
 * Conversation node that holds an assignment expression as plain text and has it parsed when the
 * node starts, not when it is set.
 */
#pragma once

#include <string>

#include "story/conversations/conversation_action.h"

// Applies a custom-value assignment and moves on.
class ConAct_CustomValueAssignment : public ConversationAction {
public:
    void StartAction() override;
    engine::Color GetNodeColor() const override { return {0x54 / 255.0f, 0x26 / 255.0f, 0x4D / 255.0f, 1}; }
    engine::Color GetTitleColor() const override { return {1, 1, 1, 1}; }

    void SetAssignmentExpression(std::string expression) { _assignmentExpression = std::move(expression); }

private:
    // Kept unparsed, so setting it has no effect on the custom values until StartAction.
    std::string _assignmentExpression;
};
