#pragma once

#include <utility>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "forms/ability_objects/overloadable.h"
#include "foundation/gameevents/game_event_trigger.h"

// Sends one game event (its delay applying) each time the overloadable on its own object becomes
// Overloaded. An overload read back from the save happened before this listened and sends nothing.
// Without an overloadable beside it, it does nothing and says nothing: scenes place it freely.
class Overloadable_GameEvent : public engine::Component {
public:
    // ---- Authoring: read at each send -------------------------------------------------------------
    void SetGameEventTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _gameEventTrigger = std::move(trigger);
    }

private:
    void Start() override;  // finds the overloadable and listens to its state
    void StateChanged(Overloadable::OverloadableState state);

    Corvo::Common::GameEvents::GameEventTrigger _gameEventTrigger;
    engine::Ref<Overloadable> _overloadable;  // found on its object at start; may be none
};
