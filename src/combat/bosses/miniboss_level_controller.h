#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace engine {
class GameObject;
}

// The platforms of a boss arena, raised or taken away one after another. Nothing in the game calls
// it on its own: the arena's scene events do, when the fight needs the floor changed.
class Miniboss_LevelController : public engine::Component {
public:
    // ---- Commands (wired to scene events) ----------------------------------------------------------
    // Each activates, or deactivates, the platforms in list order with `_waitTimePerPlatform` game
    // seconds after each. Taking them away also fires every trigger of `_hitEvents` at once (each
    // with its own delay). A call while the other sequence runs stops it where it is.
    void ShowPlatforms();
    void HidePlatforms();

    bool running() const;  // a sequence has not finished

    // ---- Authoring --------------------------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> _levelObjects;  // the platforms
    float _waitTimePerPlatform = 0;                              // game seconds
    Corvo::Common::GameEvents::GameEventTriggerList _hitEvents;

private:
    engine::Routine Sequence(bool shown);
    void Run(bool shown);

    engine::RoutineHandle _sequence;
};
