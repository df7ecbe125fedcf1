#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "forms/ability_objects/overloadable.h"
#include "foundation/gameevents/game_event_trigger.h"

// Runs designer triggers when the overloadable on its own object is overloaded, also when the
// overload was restored from the save. Without an overloadable beside it, it does nothing.
class Overloadable_GameEvents : public engine::Component {
public:
    using GameEventTriggerList = Corvo::Common::GameEvents::GameEventTriggerList;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetGameEventsToTrigger(GameEventTriggerList events) { _gameEventsToTrigger = std::move(events); }

private:
    void Start() override;  // finds and subscribes; one already overloaded runs the triggers now
    void StateChanged(Overloadable::OverloadableState state);

    GameEventTriggerList _gameEventsToTrigger;
    engine::Ref<Overloadable> _overloadable;  // found on its object at start
    bool _ran = false;                        // the triggers run once per lifetime
};
