/*
 * Ties two trigger lists to one flammable: Start subscribes to its burn start and burn end, and
 * each handler executes its own list through the GameEventManager.
 */
#include "forms/ability_objects/burn_trigger_multi_game_event.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"

void BurnTriggerMultiGameEvent::SetFlammable(Flammable* flammable) {
    // Start subscribes once; swapping the flammable afterwards would leave both listeners on the
    // old one.
    if (hasStarted()) {
        engine::Log::Error(
            "BurnTriggerMultiGameEvent on \"{}\": the flammable is taken when it starts; set it before, "
            "or add a new one.",
            gameObject().name());
        return;
    }
    _flammable = flammable;
}

void BurnTriggerMultiGameEvent::Start() {
    Flammable* flammable = _flammable.Get();
    // With no flammable neither list can run, and nothing is logged about it.
    if (!flammable) return;
    flammable->burnStartEvent().AddListener(this, &BurnTriggerMultiGameEvent::BurnStarted);
    flammable->burnEndEvent().AddListener(this, &BurnTriggerMultiGameEvent::BurnEnded);
}

void BurnTriggerMultiGameEvent::BurnStarted() {
    Corvo::Common::GameEvents::GameEventManager::Execute(_burnTrigger);
}

void BurnTriggerMultiGameEvent::BurnEnded() {
    Corvo::Common::GameEvents::GameEventManager::Execute(_burnEndTrigger);
}
