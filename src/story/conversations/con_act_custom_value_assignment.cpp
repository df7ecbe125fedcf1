/*
 * Evaluates the stored assignment expression as soon as the base start has run.
 */
#include "story/conversations/con_act_custom_value_assignment.h"

#include "foundation/gameevents/custom_values.h"

void ConAct_CustomValueAssignment::StartAction() {
    ConversationAction::StartAction();
    CustomValues::ParseAssignment(_assignmentExpression);
}
