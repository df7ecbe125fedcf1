#include "player/movement/movement_source_group.h"

#include <algorithm>

#include "engine/core/log.h"

namespace {
constexpr size_t kTypicalRequests = 8;  // a handful per character: reserved so adding rarely allocates
}

MovementSourceGroup::MovementSourceGroup() {
    _movementSources.reserve(kTypicalRequests);
}

MovementSourceGroup::~MovementSourceGroup() {
    for (MovementSource* source : _movementSources)
        source->destroyEvent().RemoveListener(this, &MovementSourceGroup::MovementSourceDestroyed);
}

void MovementSourceGroup::AddMovementSource(MovementSource* movementSource) {
    if (movementSource == nullptr) {
        engine::Log::Error("MovementSourceGroup: AddMovementSource was given no request; nothing was added.");
        return;
    }
    if (movementSource->destroyed()) {
        engine::Log::Error("MovementSourceGroup: the movement request \"" + movementSource->tag() +
                           "\" was destroyed before it was added, so it was refused. Create a new request "
                           "each time the effect starts again.");
        return;
    }
    if (std::find(_movementSources.begin(), _movementSources.end(), movementSource) != _movementSources.end())
        return;
    // Inserting after the last request of the same or a higher level is the re-sort.
    auto position = std::find_if(_movementSources.begin(), _movementSources.end(), [&](MovementSource* held) {
        return held->priorityLevel() < movementSource->priorityLevel();
    });
    _movementSources.insert(position, movementSource);
    movementSource->destroyEvent().AddListener(this, &MovementSourceGroup::MovementSourceDestroyed);
}

MovementPriorityLevel MovementSourceGroup::Threshold() const {
    for (const MovementSource* source : _movementSources)
        if (source->motionType() == MovementSource::MotionType::Override) return source->priorityLevel();
    return _movementSources.back()->priorityLevel();
}

engine::Vector3 MovementSourceGroup::GetFinalMovement() const {
    engine::Vector3 sum(0, 0, 0);
    if (_movementSources.empty()) return sum;
    const MovementPriorityLevel threshold = Threshold();
    for (const MovementSource* source : _movementSources) {
        if (source->priorityLevel() < threshold) break;
        sum += source->WorldMovement();
    }
    return sum;
}

bool MovementSourceGroup::HasInfluence(const MovementSource* movementSource) const {
    if (std::find(_movementSources.begin(), _movementSources.end(), movementSource) == _movementSources.end())
        return false;
    return movementSource->priorityLevel() >= Threshold();
}

void MovementSourceGroup::MovementSourceDestroyed(MovementSource* movementSource) {
    auto found = std::find(_movementSources.begin(), _movementSources.end(), movementSource);
    if (found != _movementSources.end()) _movementSources.erase(found);
    movementSource->destroyEvent().RemoveListener(this, &MovementSourceGroup::MovementSourceDestroyed);
}
