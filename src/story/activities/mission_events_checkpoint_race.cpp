/*
 * Runs an ordered checkpoint course that can also preview the next checkpoint, point towards it
 * and fire triggers along the way. Start collects the checkpoints, and both ResetRace and
 * CheckpointReached go through ActivateCurrent to set up the one now due. Reaching the last fires
 * every win trigger instead.
 */
#include "story/activities/mission_events_checkpoint_race.h"

#include "engine/core/log.h"
#include "engine/scene/transform.h"

void Mission_EventsCheckpointRace::Start() {
    _checkpoints.clear();
    if (const engine::GameObject* parent = _checkpointsParent.Get()) {
        std::vector<TriggerObject_EventRaceCheckpoint*> found;
        parent->GetComponentsInChildren<TriggerObject_EventRaceCheckpoint>(found);
        _checkpoints.assign(found.begin(), found.end());
    }
    if (_checkpoints.empty())
        engine::Log::Error(
            "Mission_EventsCheckpointRace on \"{}\" finds no checkpoints under its checkpoints parent; "
            "the course cannot be run.",
            gameObject().name());
    for (const engine::Ref<TriggerObject_EventRaceCheckpoint>& checkpoint : _checkpoints)
        checkpoint->checkpointReachedEvent().AddListener(this,
                                                         &Mission_EventsCheckpointRace::CheckpointReached);
    ResetRace();
}

// Gives null for an index outside the list as well as for a checkpoint that is gone, so callers
// may ask for the one after the last.
TriggerObject_EventRaceCheckpoint* Mission_EventsCheckpointRace::At(int index) const {
    if (index < 0 || index >= static_cast<int>(_checkpoints.size())) return nullptr;
    return _checkpoints[static_cast<size_t>(index)].Get();
}

void Mission_EventsCheckpointRace::ResetRace() {
    for (const engine::Ref<TriggerObject_EventRaceCheckpoint>& held : _checkpoints)
        if (TriggerObject_EventRaceCheckpoint* checkpoint = held.Get()) {
            checkpoint->Deactivate();
            checkpoint->ForceReset();
        }
    _currentIndex = 0;
    ActivateCurrent();
}

void Mission_EventsCheckpointRace::ActivateCurrent() {
    TriggerObject_EventRaceCheckpoint* current = At(_currentIndex);
    if (!current) return;
    current->Activate();
    // On the last checkpoint this is null, so nothing is previewed or pointed at.
    TriggerObject_EventRaceCheckpoint* next = At(_currentIndex + 1);
    if (!next) return;
    if (_previewNext) next->Preview();
    if (_pointNext) current->PointAt(next->transform().position());
}

void Mission_EventsCheckpointRace::CheckpointReached() {
    const int count = static_cast<int>(_checkpoints.size());
    if (_currentIndex >= count) return;
    if (TriggerObject_EventRaceCheckpoint* current = At(_currentIndex)) current->Deactivate();
    ++_currentIndex;
    if (_currentIndex < count) {
        ActivateCurrent();
        // The index has already advanced, so triggerIndex is matched against the checkpoint now
        // due, not the one just reached. An entry with 1 fires when checkpoint 0 is reached;
        // reaching the last fires no entry, only the win triggers.
        for (const CheckPointTrigger& entry : _checkPointReachedEvents)
            if (entry.triggerIndex == _currentIndex) entry.trigger.Trigger(true);
        return;
    }
    for (const Corvo::Common::GameEvents::GameEventTrigger& trigger : _winEvents) trigger.Trigger(true);
}
