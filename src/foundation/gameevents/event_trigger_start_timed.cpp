/*
 * Start does not block: the wait lives in a routine, which reads `_delay` as it begins and fires
 * the trigger afterwards.
 */
#include "foundation/gameevents/event_trigger_start_timed.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void EventTrigger_StartTimed::Start() {
    engine::Log::Message("DELETE ME!! {}", gameObject().name());
    StartRoutine(FireAfterDelay());
}

engine::Routine EventTrigger_StartTimed::FireAfterDelay() {
    co_await engine::WaitSeconds{_delay};
    _eventTrigger.Trigger(true);
}
