#pragma once

#include <string>

#include "story/conversations/conversation_action.h"

// Branches on a custom-value condition: "Succeed" when it holds (an empty one does), else "Fail".
class ConAct_CustomValueConditional : public ConversationAction {
public:
    ConversationAction* GetNextAction() override;
    int32_t GetConnectionCount() const override { return 2; }
    void ValidateConnections() override;
    engine::Color GetNodeColor() const override { return {0x54 / 255.0f, 0x26 / 255.0f, 0x4D / 255.0f, 1}; }
    engine::Color GetTitleColor() const override { return {1, 1, 1, 1}; }

    void SetConditionalExpression(std::string expression) { _conditionalExpression = std::move(expression); }

private:
    std::string _conditionalExpression;
};
