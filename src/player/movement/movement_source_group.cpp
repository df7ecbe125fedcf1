/*
 * Sums the movement requests that count: the sorted list is cut at one level, and whatever lies
 * below it is ignored.
 */
#include "player/movement/movement_source_group.h"

MovementPriorityLevel MovementSourceGroup::Threshold() const {
    for (const MovementSource* source : _movementSources.requests())
        if (source->motionType() == MovementSource::MotionType::Override) return source->priorityLevel();
    // With no override the lowest held level is the cut-off, so every request passes.
    return _movementSources.requests().back()->priorityLevel();
}

engine::Vector3 MovementSourceGroup::GetFinalMovement() const {
    engine::Vector3 sum(0, 0, 0);
    if (_movementSources.empty()) return sum;
    const MovementPriorityLevel threshold = Threshold();
    for (const MovementSource* source : _movementSources.requests()) {
        // Levels 31, 12 and 5 with the override at 12: 31 and 12 are added, 5 ends the loop.
        if (source->priorityLevel() < threshold) break;
        sum += source->WorldMovement();
    }
    return sum;
}

bool MovementSourceGroup::HasInfluence(const MovementSource* movementSource) const {
    if (!_movementSources.Contains(movementSource)) return false;
    return movementSource->priorityLevel() >= Threshold();
}
