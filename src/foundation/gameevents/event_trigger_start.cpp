/*
 * Start logs the object's name before firing, so the line precedes whatever the trigger causes.
 */
#include "foundation/gameevents/event_trigger_start.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void EventTrigger_Start::Start() {
    engine::Log::Message("DELETE ME!! {}", gameObject().name());
    _eventTrigger.Trigger(true);
}
