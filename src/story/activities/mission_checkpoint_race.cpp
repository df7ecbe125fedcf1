/*
 * Walks the players through a list of checkpoints one at a time. Start gathers them from the
 * parent's children, listens to each and calls ResetRace, which leaves only the first active. Each
 * reached event then moves the activation along by one until the win event fires.
 */
#include "story/activities/mission_checkpoint_race.h"

#include "engine/core/log.h"

void Mission_CheckpointRace::Start() {
    _checkpoints.clear();
    if (const engine::GameObject* parent = _checkpointsParent.Get()) {
        std::vector<TriggerObject_RaceCheckpoint*> found;
        parent->GetComponentsInChildren<TriggerObject_RaceCheckpoint>(found);
        _checkpoints.assign(found.begin(), found.end());
    }
    if (_checkpoints.empty())
        engine::Log::Error(
            "Mission_CheckpointRace on \"{}\" finds no checkpoints under its checkpoints parent; the "
            "course cannot be run.",
            gameObject().name());
    for (const engine::Ref<TriggerObject_RaceCheckpoint>& checkpoint : _checkpoints)
        checkpoint->checkpointReachedEvent().AddListener(this, &Mission_CheckpointRace::CheckpointReached);
    ResetRace();
}

// Listeners are left alone, so the course can be reset repeatedly without a checkpoint reporting
// twice.
void Mission_CheckpointRace::ResetRace() {
    for (const engine::Ref<TriggerObject_RaceCheckpoint>& held : _checkpoints)
        if (TriggerObject_RaceCheckpoint* checkpoint = held.Get()) {
            checkpoint->Deactivate();
            checkpoint->ForceReset();
        }
    _currentIndex = 0;
    if (!_checkpoints.empty())
        if (TriggerObject_RaceCheckpoint* first = _checkpoints.front().Get()) first->Activate();
}

void Mission_CheckpointRace::CheckpointReached() {
    const int count = static_cast<int>(_checkpoints.size());
    // After the last checkpoint the index equals the count: with three it goes 0, 1, 2, 3. Further
    // reports stop here, so the win fires once per run until ResetRace.
    if (_currentIndex >= count) return;
    if (TriggerObject_RaceCheckpoint* current = _checkpoints[static_cast<size_t>(_currentIndex)].Get())
        current->Deactivate();
    ++_currentIndex;
    if (_currentIndex < count) {
        if (TriggerObject_RaceCheckpoint* next = _checkpoints[static_cast<size_t>(_currentIndex)].Get())
            next->Activate();
        return;
    }
    _winEvent.Trigger(true);
}
