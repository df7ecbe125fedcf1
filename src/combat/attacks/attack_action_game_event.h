#pragma once

#include <utility>

#include "combat/attacks/attack_action_event.h"
#include "foundation/gameevents/game_event_trigger.h"

// At its moment, marks itself fired and sends its game event (after the trigger's own delay).
class AttackAction_GameEvent : public AttackAction_Event {
public:
    void SetGameEventTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _gameEventTrigger = std::move(trigger);
    }

    engine::Color GetActionColor() const override { return {0, 0, 1, 1}; }

protected:
    void TriggerEvent() override {
        AttackAction_Event::TriggerEvent();
        _gameEventTrigger.Trigger(true);
    }

private:
    Corvo::Common::GameEvents::GameEventTrigger _gameEventTrigger;
};
