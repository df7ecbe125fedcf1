/*
 * Sends a trigger list when a text condition over the custom values holds. Start and value changes
 * lead to PerformCheck, which asks the virtual ConditionsMet and then executes the list, so a
 * derived sender can change the test alone. Triggers may change values themselves and re-enter the
 * check before Execute returns.
 */
#include "foundation/gameevents/event_trigger_custom_value_conditional.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"

void EventTrigger_CustomValueConditional::SetCheckOnStart(bool check) {
    if (hasStarted()) {
        engine::Log::Error(
            "EventTrigger_CustomValueConditional on \"{}\": SetCheckOnStart after it started is refused "
            "(the start check is past); call PerformCheck to check now.",
            gameObject().name());
        return;
    }
    _checkOnStart = check;
}

void EventTrigger_CustomValueConditional::SetCheckOnValueChange(bool check) {
    _CheckOnValueChange = check;
    // Before Start only the flag is kept; Start reads it and subscribes.
    if (!hasStarted()) return;
    if (check)
        CustomValues::valueUpdatedEvent().AddListener(
            this, &EventTrigger_CustomValueConditional::CustomValueUpdated);
    else
        CustomValues::valueUpdatedEvent().RemoveListener(
            this, &EventTrigger_CustomValueConditional::CustomValueUpdated);
}

void EventTrigger_CustomValueConditional::Start() {
    // Checking before subscribing keeps value changes made by this first run from re-entering
    // through the listener added below.
    if (_checkOnStart) PerformCheck();
    if (_CheckOnValueChange)
        CustomValues::valueUpdatedEvent().AddListener(
            this, &EventTrigger_CustomValueConditional::CustomValueUpdated);
}

void EventTrigger_CustomValueConditional::CustomValueUpdated() {
    PerformCheck();
}

void EventTrigger_CustomValueConditional::PerformCheck() {
    // Depths 0 to 15 pass, so sixteen runs can nest and the seventeenth check is refused.
    if (_checkDepth >= kMaxNestedChecks) {
        engine::Log::Error(
            "EventTrigger_CustomValueConditional on \"{}\": its triggers keep changing custom values while "
            "\"{}\" holds, re-running it without end; the chain is cut after {} nested runs. Delay a trigger "
            "or "
            "set only-trigger-once.",
            gameObject().name(), _conditional, kMaxNestedChecks);
        return;
    }
    if (!ConditionsMet()) return;
    // Marked before Execute, so a nested check in once-only mode already sees the run and does not
    // repeat it.
    _triggered = true;
    ++_checkDepth;
    Corvo::Common::GameEvents::GameEventManager::Execute(_triggers);
    --_checkDepth;
}

bool EventTrigger_CustomValueConditional::ConditionsMet() {
    return CustomValues::ParseConditional(_conditional) && !(_onlyTriggerOnce && _triggered);
}
