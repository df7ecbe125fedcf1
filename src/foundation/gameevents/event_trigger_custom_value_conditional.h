#pragma once

#include <string>

#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

// Runs its trigger list whenever its condition over the custom values holds: when it starts and
// at every change of any custom value (each switchable). Without the once-only switch the list
// runs again on every change while the condition holds; with it, once for the component's life.
// An empty condition always holds; a malformed one never does (the custom values report it).
class EventTrigger_CustomValueConditional : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetCheckOnStart(bool check);        // before the component starts (later: refused, logged)
    void SetCheckOnValueChange(bool check);  // after start: (un)subscribes at once
    void SetOnlyTriggerOnce(bool once) { _onlyTriggerOnce = once; }
    void SetConditional(std::string conditional) { _conditional = std::move(conditional); }
    void SetTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _triggers = std::move(triggers);
    }

    bool triggered() const { return _triggered; }

    // ---- Virtual operations, in slot order ---------------------------------------------------------
    void Start() override;  // the first check and the subscription to value changes
    virtual void CustomValueUpdated();
    virtual void PerformCheck();  // runs the list when ConditionsMet
    virtual bool ConditionsMet();

    // A list that changes a custom value at once re-enters the check from inside itself; past this
    // many nested checks the sender stops with an error instead of recursing without end.
    static constexpr int kMaxNestedChecks = 16;

private:
    bool _checkOnStart = true;
    bool _CheckOnValueChange = true;
    bool _onlyTriggerOnce = false;
    std::string _conditional;  // condition language of the custom values; empty holds
    Corvo::Common::GameEvents::GameEventTriggerList _triggers;
    bool _triggered = false;  // the list has run at least once
    int _checkDepth = 0;      // checks running on the stack right now
};
