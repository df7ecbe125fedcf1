#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "foundation/utility/request_group.h"
#include "player/movement/movement_source.h"

// Equal levels keep the order of adding.
struct MovementSourceRules {
    static constexpr RequestOrder order = RequestOrder::HighestFirst;
    static constexpr std::size_t typical = 8;  // a handful per character
    static constexpr RequestGroupWords words{
        .group = "MovementSourceGroup",
        .operation = "AddMovementSource",
        .kind = "movement request",
        .noun = "request",
        .remedy = "Create a new request each time the effect starts again."};
};

// The movement requests a mover answers to, kept sorted by priority level, highest first. It holds
// them as every request group does (foundation/utility/request_group.h): a request leaves when it
// is destroyed (or deleted), and the group unsubscribes from whatever it still holds when it goes.
class MovementSourceGroup {
public:
    MovementSourceGroup() = default;

    // ---- Commands ---------------------------------------------------------------------------------
    // Adds a live request once (again: nothing). A destroyed request is refused with an error: it
    // would never leave, and an override left behind would hold the character for good.
    void AddMovementSource(MovementSource* movementSource) { _movementSources.Add(movementSource); }

    // ---- Queries ----------------------------------------------------------------------------------
    // Sum of every request at or above the highest override's level (every request when none
    // overrides), each in world space; zero when empty. Allocates nothing.
    engine::Vector3 GetFinalMovement() const;
    bool HasInfluence(const MovementSource* movementSource) const;  // false when not held
    const std::vector<MovementSource*>& movementSources() const { return _movementSources.requests(); }

private:
    MovementPriorityLevel Threshold() const;  // the group must not be empty

    RequestGroup<MovementSource, MovementSourceRules> _movementSources;  // highest priority first
};
