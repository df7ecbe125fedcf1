#pragma once

#include <utility>

#include "foundation/gameevents/game_event_trigger.h"
#include "story/interaction/interactable.h"

// Using it sends one game event (its delay applying).
class Interactable_GameEvent : public Interactable {
public:
    void Interact(Actor* actor) override;           // the base, then the trigger
    bool CanInteract(Actor* actor) const override;  // the lead-player rule, then the base

    // ---- Authoring: read at each use --------------------------------------------------------------
    void SetAllowSecondPlayer(bool allow) { _allowSecondPlayer = allow; }
    void SetGameEventTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _gameEventTrigger = std::move(trigger);
    }

private:
    bool _allowSecondPlayer = false;  // off: only the lead player (and actors that are no players)
    Corvo::Common::GameEvents::GameEventTrigger _gameEventTrigger;
};
