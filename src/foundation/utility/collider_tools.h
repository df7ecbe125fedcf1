#pragma once

#include "engine/core/math.h"

namespace engine {
class Collider;
}

// Geometry of colliders that the physics layer does not answer directly.
class ColliderTools {
public:
    // Centre of the collider's world-space bounding box (its object's position when out of the world).
    static engine::Vector3 GetColliderCenter(const engine::Collider& col);
};
