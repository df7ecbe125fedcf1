#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

namespace engine {

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers
// (true unless changed).
enum class QueryTriggerInteraction : uint8_t { UseGlobal, Ignore, Collide };

// One hit of a ray or shape cast. The collider pointer is valid until the end of the frame; keep a
// Ref<Collider> to hold on to it longer.
//
// A hit where the cast starts inside (ray) or overlapping (shape) a collider has distance 0. For a
// ray, the point is the ray's origin and the normal points back along the ray. For a shape, the
// point is the deepest point of the overlap on the collider's surface and the normal the direction
// that would push the shape out of the collider.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};   // world space, on the collider's surface
    Vector3 normal{0, 0, 0};  // unit, away from the collider's surface toward the caster
    float distance = 0;       // metres from the cast's start to where it touches
    int triangleIndex = -1;   // triangle of a mesh collider, else -1

    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

}  // namespace engine
