#pragma once

#include <utility>

#include "foundation/gameevents/game_event_trigger.h"
#include "story/interaction/interactable.h"

// Using it runs a trigger list that knows who used it: every trigger carries the integer
// "playerIndex", 0 for the lead player and 1 for anyone else, replaced at each use.
class Interactable_PlayerBased : public Interactable {
public:
    static constexpr const char* kPlayerIndex = "playerIndex";

    void Interact(Actor* actor) override;  // the base, then the tagged list

    // ---- Authoring --------------------------------------------------------------------------------
    void SetGameEventsToTrigger(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _gameEventsToTrigger = std::move(triggers);
    }
    const Corvo::Common::GameEvents::GameEventTriggerList& gameEventsToTrigger() const {
        return _gameEventsToTrigger;
    }

private:
    Corvo::Common::GameEvents::GameEventTriggerList _gameEventsToTrigger;
};
