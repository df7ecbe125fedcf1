/*
 * Runs a trigger list once, when the overloadable on its own object becomes Overloaded. Start
 * subscribes first and then checks the current state, so either start order works.
 */
#include "forms/ability_objects/overloadable_game_events.h"

#include "foundation/gameevents/game_event_manager.h"

void Overloadable_GameEvents::Start() {
    Overloadable* overloadable = gameObject().GetComponent<Overloadable>();
    _overloadable = overloadable;
    if (!overloadable) return;
    overloadable->overloadStateEvent().AddListener(this, &Overloadable_GameEvents::StateChanged);
    // The overloadable may have started first and read an overload from the save before this listened.
    if (overloadable->currentState() == Overloadable::OverloadableState::Overloaded)
        StateChanged(Overloadable::OverloadableState::Overloaded);
}

void Overloadable_GameEvents::StateChanged(Overloadable::OverloadableState state) {
    if (state != Overloadable::OverloadableState::Overloaded || _ran) return;
    // Set before the list runs, so a trigger that raises the state again cannot run it twice.
    _ran = true;
    Corvo::Common::GameEvents::GameEventManager::ExecuteTriggerList(_gameEventsToTrigger);
}
