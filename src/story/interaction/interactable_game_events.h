#pragma once

#include <utility>

#include "foundation/gameevents/game_event_trigger.h"
#include "story/interaction/interactable.h"

// Using it runs a trigger list.
class Interactable_GameEvents : public Interactable {
public:
    void Interact(Actor* actor) override;           // the base, then the list
    bool CanInteract(Actor* actor) const override;  // the lead-player rule, then the base

    // ---- Authoring --------------------------------------------------------------------------------
    void SetAllowSecondPlayer(bool allow) { _allowSecondPlayer = allow; }
    void SetGameEventTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _gameEventTriggers = std::move(triggers);
    }

private:
    bool _allowSecondPlayer = false;
    Corvo::Common::GameEvents::GameEventTriggerList _gameEventTriggers;
};
