#pragma once

#include <utility>

#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

// Fires a fade (or any) trigger a while after its scene object starts: it waits `_delay` real
// seconds, then fires the trigger with the trigger's own delay honoured. Real time, so a scene that
// opens with game time frozen still fades in.
class CameraFadeTrigger : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetFadeTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _fadeTrigger = std::move(trigger);
    }
    void SetDelay(float realSeconds) { _delay = realSeconds; }

private:
    void Start() override;
    engine::Routine FireRoutine();

    Corvo::Common::GameEvents::GameEventTrigger _fadeTrigger;
    float _delay = 0;  // real seconds
};
