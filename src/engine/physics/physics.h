#pragma once

#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

// Queries and settings of the current runtime's physics world (PhysicsWorld).
//
// Every query first brings the world up to date with the transforms, takes a layer mask (bit i for
// layer i, LayerMask::GetMask) and a trigger choice, and finds colliders that are in the world.
// Directions need not be unit length. Distances are metres; an infinite maximum distance means
// kMaxQueryDistance.
//
// Result order:
// - closest-hit casts: the nearest hit (equal distances: the collider that entered the world first);
// - all-hits casts: one hit per collider, its nearest, sorted nearest first; equal distances in the
//   order the colliders first entered the world;
// - overlaps: each collider once, in the order the colliders first entered the world.
//
// Starting inside: a ray that starts inside a box, sphere or capsule collider (controllers
// included) hits it at distance 0; a shape cast hits every collider its shape overlaps at the start
// at distance 0 (see RaycastHit for the point and normal). Mesh colliders are surfaces: a cast hits
// them where it crosses a triangle.
//
// Bad input: a direction of zero length, a radius or half extent that is not positive, a negative
// distance, or a number that is not finite is logged as an error and the query finds nothing. A
// cast of length 0 (maximum distance 0) reports what it starts inside or overlapping; a line from
// a point to itself hits nothing.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxQueryDistance = 100000.0f;

    // Settings.
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    static bool queriesHitTriggers();  // what QueryTriggerInteraction::UseGlobal means; true by default
    static void SetQueriesHitTriggers(bool hit);

    // Rays.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Into `results` (cleared first, its storage reused); returns the number of hits.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                          float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A ray from `start` to `end`: true when anything lies between.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sphere casts: a sphere of `radius` centred on `origin`, moved along `direction`.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(
        const Vector3& origin, float radius, const Vector3& direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                             std::vector<RaycastHit>& results, float maxDistance = kInfinity,
                             int layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Capsule casts: a capsule whose end spheres are centred on `point1` and `point2`.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                            int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> CapsuleCastAll(
        const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                              const Vector3& direction, std::vector<RaycastHit>& results,
                              float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Box casts: a box of `halfExtents` around `center`, turned by `orientation`.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RaycastHit& hit, const Quaternion& orientation = math::Identity(),
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> BoxCastAll(
        const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
        const Quaternion& orientation = math::Identity(), float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                          std::vector<RaycastHit>& results, const Quaternion& orientation = math::Identity(),
                          float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Overlaps: the colliders a shape touches or overlaps.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                             int layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation = math::Identity(),
        int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                          const Quaternion& orientation = math::Identity(), int layerMask = kAllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(
        const Vector3& point0, const Vector3& point1, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                              std::vector<Collider*>& results, int layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether the shape overlaps anything.
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = math::Identity(),
                         int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& point0, const Vector3& point1, float radius,
                             int layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Simulation filters (queries are not affected). An ignored pair stays ignored for the
    // colliders' lives, across disabling and deactivation.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Brings Bullet up to date with moved transforms now (queries and steps do it themselves).
    static void SyncTransforms();
};

}  // namespace engine
