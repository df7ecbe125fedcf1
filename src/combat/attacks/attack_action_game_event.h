#pragma once

#include "combat/attacks/attack_action_event.h"
#include "foundation/gameevents/game_event_trigger.h"

// At its moment, fires its game-event trigger (after the trigger's own delay).
class AttackAction_GameEvent : public AttackAction_Event {
public:
    void SetTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) { _trigger = std::move(trigger); }

    engine::Color GetActionColor() const override { return {0, 0, 1, 1}; }

protected:
    void TriggerEvent() override {
        AttackAction_Event::TriggerEvent();
        _trigger.Trigger(true);
    }

private:
    Corvo::Common::GameEvents::GameEventTrigger _trigger;
};
