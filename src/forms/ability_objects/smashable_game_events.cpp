/*
 * Runs a designer's trigger list once, when the authored smashable reaches Smashed. A live smash
 * arrives through the listener; one restored earlier is picked up by the state check in Start.
 * Both paths meet in StateChanged, where _ran lets only the first through.
 */
#include "forms/ability_objects/smashable_game_events.h"

#include "engine/core/log.h"
#include "foundation/gameevents/game_event_manager.h"

void SmashableGameEvents::Start() {
    Smashable* smashable = _smashable.Get();
    if (!smashable) {
        engine::Log::Error("SmashableGameEvents on \"{}\": it has no smashable; its triggers never run.",
                           gameObject().name());
        return;
    }
    smashable->smashChangeStateEvent().AddListener(this, &SmashableGameEvents::StateChanged);
    // The smashable may have started first and read a smash from the save before this listened.
    if (smashable->currentState() == Smashable::SmashableState::Smashed)
        StateChanged(Smashable::SmashableState::Smashed);
}

void SmashableGameEvents::StateChanged(Smashable::SmashableState state) {
    if (state != Smashable::SmashableState::Smashed || _ran) return;
    // Marked before running, so triggers that lead back here do not start the list again.
    _ran = true;
    Corvo::Common::GameEvents::GameEventManager::ExecuteTriggerList(_smashEvents);
}
