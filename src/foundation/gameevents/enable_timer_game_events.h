#pragma once

#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

// Counts `_timeTo` down by each frame's game time from when the component starts and fires its
// trigger once, on the first frame the remaining time is no longer above 0 within the timers' slack
// (at start when it is 0 or less), so 1 s at 0.02 s frames fires on the fiftieth. Frozen game time
// stops the count; deactivating its object ends it unfired.
class EnableTimer_GameEvents : public engine::Component {
public:
    void SetTimeTo(float seconds) { _timeTo = seconds; }
    void SetEventToTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _eventToTrigger = std::move(trigger);
    }
    float remaining() const { return _remaining; }

private:
    void Start() override;
    engine::Routine CountDown();

    Corvo::Common::GameEvents::GameEventTrigger _eventToTrigger;
    float _timeTo = 0;     // game seconds
    float _remaining = 0;  // game seconds left
};
