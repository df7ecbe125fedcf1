/*
 * Listens to the overloadable on its own object and fires its game event trigger on a change to
 * Overloaded, ignoring the other states.
 */
#include "forms/ability_objects/overloadable_game_event.h"

#include "engine/scene/game_object.h"

void Overloadable_GameEvent::Start() {
    Overloadable* overloadable = gameObject().GetComponent<Overloadable>();
    _overloadable = overloadable;
    if (overloadable)
        overloadable->overloadStateEvent().AddListener(this, &Overloadable_GameEvent::StateChanged);
}

void Overloadable_GameEvent::StateChanged(Overloadable::OverloadableState state) {
    if (state == Overloadable::OverloadableState::Overloaded) _gameEventTrigger.Trigger(true);
}
