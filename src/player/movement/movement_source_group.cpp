#include "player/movement/movement_source_group.h"

#include <algorithm>

#include "engine/core/log.h"
#include "player/movement/request_membership.h"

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
    if (!AcceptsRequest(_movementSources, movementSource, "MovementSourceGroup", "AddMovementSource",
                        "movement request", "request"))
        return;
    InsertByPriority(_movementSources, movementSource);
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
