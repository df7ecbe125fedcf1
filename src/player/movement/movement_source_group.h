#pragma once

#include <vector>

#include "engine/core/math.h"
#include "player/movement/movement_source.h"

// The movement requests a mover answers to, kept sorted by priority level, highest first (equal
// levels in no defined order). It holds them by reference: a request leaves when it is destroyed
// (or deleted), and the group unsubscribes from whatever it still holds when it goes itself.
class MovementSourceGroup {
public:
    MovementSourceGroup();
    ~MovementSourceGroup();
    MovementSourceGroup(const MovementSourceGroup&) = delete;
    MovementSourceGroup& operator=(const MovementSourceGroup&) = delete;

    // ---- Commands ---------------------------------------------------------------------------------
    // Adds a live request once (again: nothing). A destroyed request is refused with an error: it
    // would never leave, and an override left behind would hold the character for good.
    void AddMovementSource(MovementSource* movementSource);

    // ---- Queries ----------------------------------------------------------------------------------
    // Sum of every request at or above the highest override's level (every request when none
    // overrides), each in world space; zero when empty. Allocates nothing.
    engine::Vector3 GetFinalMovement() const;
    bool HasInfluence(const MovementSource* movementSource) const;  // false when not held
    const std::vector<MovementSource*>& movementSources() const { return _movementSources; }

private:
    void MovementSourceDestroyed(MovementSource* movementSource);
    MovementPriorityLevel Threshold() const;  // the group must not be empty

    std::vector<MovementSource*> _movementSources;  // highest priority first
};
