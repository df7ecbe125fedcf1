/*
 * Turns a flammable's burn start into a game event: Start hangs BurnStarted on the flammable set
 * beforehand, and BurnStarted fires the trigger.
 */
#include "forms/ability_objects/burn_trigger_game_event.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void BurnTriggerGameEvent::SetFlammable(Flammable* flammable) {
    // The listener is added once, in Start, so a flammable set later would never be heard.
    if (hasStarted()) {
        engine::Log::Error(
            "BurnTriggerGameEvent on \"{}\": the flammable is taken when it starts; set it before, or "
            "add a new one.",
            gameObject().name());
        return;
    }
    _flammable = flammable;
}

void BurnTriggerGameEvent::Start() {
    if (Flammable* flammable = _flammable.Get())
        flammable->burnStartEvent().AddListener(this, &BurnTriggerGameEvent::BurnStarted);
}

void BurnTriggerGameEvent::BurnStarted() {
    _trigger.Trigger(true);
}
