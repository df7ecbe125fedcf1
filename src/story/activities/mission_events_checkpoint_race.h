#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "story/activities/trigger_object_event_race_checkpoint.h"

// The richer race course: ordered checkpoint volumes under `_checkpointsParent` (hierarchy order),
// only the current one reachable, optionally previewing the next and pointing an arrow at it. Each
// reached checkpoint fires the entries listed for the number reached so far; after the last, the
// win triggers fire. Every trigger waits its own delay.
class Mission_EventsCheckpointRace : public engine::Component {
public:
    struct CheckPointTrigger {
        int triggerIndex = 0;  // checkpoints reached when it fires
        Corvo::Common::GameEvents::GameEventTrigger trigger;
    };

    void ResetRace();  // every checkpoint inert and reset; the first is the one to reach

    int currentIndex() const { return _currentIndex; }
    const std::vector<engine::Ref<TriggerObject_EventRaceCheckpoint>>& checkpoints() const {
        return _checkpoints;
    }

    // ---- Authoring --------------------------------------------------------------------------------
    Corvo::Common::GameEvents::GameEventTriggerList _winEvents;
    std::vector<CheckPointTrigger> _checkPointReachedEvents;
    engine::Ref<engine::GameObject> _checkpointsParent;
    bool _previewNext = false;
    bool _pointNext = false;

private:
    void Start() override;
    void CheckpointReached();
    TriggerObject_EventRaceCheckpoint* At(int index) const;  // none outside the course or once gone
    void ActivateCurrent();                                  // activates it, previews and points at the next

    std::vector<engine::Ref<TriggerObject_EventRaceCheckpoint>> _checkpoints;
    int _currentIndex = 0;
};
