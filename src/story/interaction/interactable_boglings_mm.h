#pragma once

#include <utility>

#include "foundation/gameevents/game_event_trigger.h"
#include "story/interaction/interactable.h"

// An ingredient station of the cooking game: using it fires the lead player's trigger, or the other
// player's, each after its own delay.
class Interactable_BoglingsMM : public Interactable {
public:
    void Interact(Actor* actor) override;  // the base, then the user's trigger

    // ---- Authoring --------------------------------------------------------------------------------
    void SetP1Trigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _p1Trigger = std::move(trigger);
    }
    void SetP2Trigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _p2Trigger = std::move(trigger);
    }

private:
    Corvo::Common::GameEvents::GameEventTrigger _p1Trigger;
    Corvo::Common::GameEvents::GameEventTrigger _p2Trigger;
};
