#pragma once

// The query engine behind Physics and the character controller (not a public header: it speaks
// Bullet). One broadphase walk per query, as Bullet's own world queries do, with our filter, our
// starting-overlap rule and our result order on top.

#include <cstdint>
#include <vector>

#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class Collider;
class GameObject;
class PhysicsWorld;
}  // namespace engine

namespace engine::physics_detail {

struct QueryFilter {
    uint32_t layerMask = ~0u;
    bool hitTriggers = true;
    const GameObject* skipObject = nullptr;  // colliders of this object are passed over
    const Collider* meets = nullptr;         // only colliders that meet this one (layers, ignored pairs)
    const Collider* only = nullptr;          // only this collider
    bool insideHits = true;                  // rays report the convex colliders they start inside
};

// What a shape overlaps, with the deepest point of each overlap.
struct OverlapContact {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};   // on the collider's surface
    Vector3 normal{0, 0, 0};  // pushes the shape out of the collider
    float depth = 0;          // metres of overlap, 0 or more
};

bool PassesObject(const btCollisionObject& object, const QueryFilter& filter);
bool PassesCollider(const Collider& collider, const QueryFilter& filter);

// Rays. `direction` is a unit vector. Returns whether anything was hit; `closest` gets the nearest
// hit, `all` (cleared first) one hit per collider, nearest first, ties in registration order.
// A ray that starts inside a box, sphere or capsule hits it at distance 0.
bool RayQuery(PhysicsWorld& world, const Vector3& origin, const Vector3& direction, float distance,
              const QueryFilter& filter, RaycastHit* closest, std::vector<RaycastHit>* all);

// Convex sweeps from `start` along the unit `direction`. With `startOverlaps`, colliders the shape
// overlaps at its start are hit at distance 0; otherwise they are hit only when the shape moves
// into them. A zero distance reports the starting overlaps only.
bool SweepQuery(PhysicsWorld& world, const btConvexShape& shape, const btTransform& start,
                const Vector3& direction, float distance, const QueryFilter& filter, bool startOverlaps,
                RaycastHit* closest, std::vector<RaycastHit>* all);

// Colliders a shape overlaps, each once, in registration order; `out` is cleared first. With
// `collidersOnly` the contacts' point, normal and depth are not worked out (only `collider` holds):
// a penetration depth against a round shape is by far the dearest part of the test.
void OverlapQuery(PhysicsWorld& world, const btConvexShape& shape, const btTransform& pose,
                  const QueryFilter& filter, std::vector<OverlapContact>& out, bool collidersOnly = false);

}  // namespace engine::physics_detail
