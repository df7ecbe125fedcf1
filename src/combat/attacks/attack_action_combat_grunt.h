#pragma once

#include "combat/attacks/attack_action_event.h"
#include "foundation/events/secure_event.h"

// At its moment, tells the attacker's voice to grunt: the voice behaviours listen to gruntEvent.
class AttackAction_CombatGrunt : public AttackAction_Event {
public:
    using GruntEvent = Corvo::Common::Utility::SecureEvent<>;

    GruntEvent& gruntEvent() { return _gruntEvent; }

protected:
    void TriggerEvent() override {
        AttackAction_Event::TriggerEvent();
        _gruntEvent.Invoke();
    }

private:
    GruntEvent _gruntEvent;
};
