#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "story/activities/trigger_object_race_checkpoint.h"

// A course of ordered checkpoint volumes, the ones under `_checkpointsParent` in hierarchy order:
// only the current one can be reached; after the last, the win event fires (with its own delay).
class Mission_CheckpointRace : public engine::Component {
public:
    void ResetRace();  // every checkpoint inert and reset; the first is the one to reach

    int currentIndex() const { return _currentIndex; }
    const std::vector<engine::Ref<TriggerObject_RaceCheckpoint>>& checkpoints() const { return _checkpoints; }

    // ---- Authoring --------------------------------------------------------------------------------
    Corvo::Common::GameEvents::GameEventTrigger _winEvent;
    engine::Ref<engine::GameObject> _checkpointsParent;

private:
    void Start() override;  // collects and listens to the checkpoints, then resets
    void CheckpointReached();

    std::vector<engine::Ref<TriggerObject_RaceCheckpoint>> _checkpoints;
    int _currentIndex = 0;
};
