/*
 * A routine begun in Start tests the remaining time before each one-frame wait, so a time of 0
 * fires without waiting.
 */
#include "foundation/gameevents/enable_timer_game_events.h"

#include "engine/core/timer.h"
#include "engine/runtime/time.h"

void EnableTimer_GameEvents::Start() {
    _remaining = _timeTo;
    StartRoutine(CountDown());
}

engine::Routine EnableTimer_GameEvents::CountDown() {
    while (engine::TimeExceeds(_remaining, 0)) {
        co_await engine::WaitFrames{1};
        _remaining -= engine::Time::deltaTime();
    }
    _eventToTrigger.Trigger(true);
}
