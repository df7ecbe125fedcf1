#pragma once

// Stepping a vector toward a target; beside math.h rather than in it, for the few movers that need it.

#include "engine/core/math.h"

namespace engine::math {

// Straight toward `target` by at most `maxDistance` metres, landing exactly on it (an equality test
// holds) once within reach.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);

}  // namespace engine::math
