/*
 * Evaluates the condition at the moment the conversation leaves the node, so it sees custom values
 * changed by the nodes before it.
 */
#include "story/conversations/con_act_custom_value_conditional.h"

#include "foundation/gameevents/custom_values.h"

ConversationAction* ConAct_CustomValueConditional::GetNextAction() {
    return ConnectionTarget(CustomValues::ParseConditional(_conditionalExpression) ? 0 : 1);
}

void ConAct_CustomValueConditional::ValidateConnections() {
    ConversationAction::ValidateConnections();
    SetConnectionLabel(0, "Succeed");
    SetConnectionLabel(1, "Fail");
}
