/*
 * Runs the static physics queries: each one checks its arguments, builds a temporary Bullet shape
 * and pose where it needs them, and hands the search to RayQuery, SweepQuery or OverlapQuery on
 * the current runtime's PhysicsWorld. Overloads that return a vector or only a bool forward to the
 * one that fills an output argument, so checks and search are written once per kind of query. A
 * refused argument ends the query before the world is synced or searched. Settings and collision
 * filters pass straight through to the world.
 */
#include "engine/physics/physics.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/physics/detail/physics_queries.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/detail/shape_util.h"

namespace engine {

using namespace physics_detail;

namespace {

// The checks every query makes on its arguments; `query` names it in the error.
struct Check {
    // Public method name shown in the log. The Check* queries run through the Overlap* ones, so
    // their errors carry the Overlap* name.
    const char* query;
    // Goes false at the first failure and stays false. Callers run all their checks and then test
    // it once, before using any value the checks returned.
    bool ok = true;

    // The first failure of a query is reported; the query then finds nothing.
    template <class... Args>
    void Fail(fmt::format_string<Args...> why, Args&&... args) {
        // Later failures stay silent: a ray with a NaN origin and a zero direction logs only the
        // origin, because that check runs first.
        if (ok)
            Log::Error("Physics.{}: {}; the query finds nothing.", query,
                       fmt::format(why, std::forward<Args>(args)...));
        ok = false;
    }
    void Point(const Vector3& p, const char* name) {
        if (!IsFinite(p)) Fail("the {} is not a finite point", name);
    }
    void Radius(float r) {
        // NaN fails the first test because it compares false with everything; infinity passes that
        // test and is stopped by the second.
        if (!(r > 0) || !std::isfinite(r)) Fail("the radius must be positive and finite (got {:f})", r);
    }
    void HalfExtents(const Vector3& h) {
        // One bad component is enough, so a flat box such as (1, 0, 1) is refused.
        if (!IsFinite(h) || !(h.x > 0 && h.y > 0 && h.z > 0))
            Fail("the half extents must be positive and finite");
    }
    void Orientation(const Quaternion& q) {
        // The length need not be 1, since Pose normalizes it later: (0, 0, 0, 2) in x, y, z, w
        // order ends up as the identity. A length near 0 is refused because normalizing would
        // divide by it.
        if (!IsFinite(q) || glm::length(q) < 1e-6f) Fail("the orientation is not a rotation");
    }
    // A unit direction from `direction`.
    Vector3 Direction(const Vector3& direction) {
        if (!IsFinite(direction)) {
            Fail("the direction is not a finite vector");
            // A placeholder that lets the remaining checks run; it is not a usable direction, so
            // the caller must see `ok` first.
            return Vector3(0);
        }
        const float length = glm::length(direction);
        if (length < 1e-6f) {
            Fail("the direction has no length");
            return Vector3(0);
        }
        // Distances along the ray are in metres only if the direction has length 1: (0, 0, 5)
        // becomes (0, 0, 1).
        return direction / length;
    }
    float Distance(float maxDistance) {
        // NaN needs its own test: NaN < 0 is false, and fmin below would ignore the NaN and return
        // the full maximum distance.
        if (std::isnan(maxDistance) || maxDistance < 0) {
            Fail("the maximum distance must be 0 or more (got {:f})", maxDistance);
            return 0;
        }
        // Infinity, the default argument, is valid input and becomes 100000 here, so the searches
        // get a finite length.
        return std::fmin(maxDistance, Physics::kMaxQueryDistance);
    }
};

QueryFilter Filter(PhysicsWorld& world, int layerMask, QueryTriggerInteraction triggers) {
    QueryFilter filter;
    // The conversion keeps the bit pattern, so -1 becomes a mask with all 32 bits set.
    filter.layerMask = static_cast<uint32_t>(layerMask);
    // An explicit Collide wins over the world's setting. UseGlobal reads that setting anew for
    // each query, so a change takes effect with the next one.
    filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                         (triggers == QueryTriggerInteraction::UseGlobal && world.queriesHitTriggers());
    return filter;
}

// Every query gets its world here, after its checks have passed, so colliders are searched where
// their transforms are now and not where they were at the last step.
PhysicsWorld& SyncedWorld() {
    PhysicsWorld& world = Runtime::Current().Get<PhysicsWorld>();
    world.SyncTransforms();
    return world;
}

// Normalizes because Check::Orientation accepts any length that is not close to 0, while a Bullet
// transform expects a pure rotation.
btTransform Pose(const Vector3& center, const Quaternion& rotation) {
    return ToBullet(center, glm::normalize(rotation));
}

// A capsule between two sphere centres: Bullet's capsule lies along y.
btTransform CapsulePose(const Vector3& point0, const Vector3& point1, float& segment) {
    const Vector3 axis = point1 - point0;
    // Handed back to the caller as the capsule's height. Bullet measures that height between the
    // centres of the end spheres, without the caps, so no radius is added.
    segment = glm::length(axis);
    Quaternion turn = math::Identity();
    // Points that coincide give no axis to turn towards. The identity is kept, and the capsule is
    // then practically a sphere, which looks the same in any orientation.
    if (segment > 1e-6f) {
        const Vector3 up(0, 1, 0), along = axis / segment;
        const float cosine = glm::dot(up, along);
        // Pointing straight down, both 1 + cosine and the cross product approach 0, and that
        // quaternion cannot be normalized; a half turn about x takes +y to -y instead. Otherwise
        // (1 + cosine, cross) normalized is the shortest turn from up to `along`. For along = (1,
        // 0, 0) the cosine is 0 and the cross product (0, 0, -1), which gives a quarter turn about
        // -z that takes +y to +x.
        if (cosine < -0.999999f)
            turn = glm::angleAxis(math::kPi, Vector3(1, 0, 0));
        else
            turn = glm::normalize(Quaternion(1 + cosine, glm::cross(up, along)));
    }
    // Bullet centres the capsule on its origin, so the pose sits at the midpoint of the two
    // centres.
    return ToBullet((point0 + point1) * 0.5f, turn);
}

// Shared end of all shape casts. `direction` must already have length 1 and `distance` must be
// capped, as Check returns them. Callers pass exactly one of `closest` and `all` and null for the
// other, which selects the closest-hit or the all-hits form.
bool Sweep(const btConvexShape& shape, const btTransform& start, const Vector3& direction, float distance,
           int layerMask, QueryTriggerInteraction triggers, RaycastHit* closest,
           std::vector<RaycastHit>* all) {
    PhysicsWorld& world = SyncedWorld();
    return SweepQuery(world, shape, start, direction, distance, Filter(world, layerMask, triggers), true,
                      closest, all);
}

// Appends to `results` and returns its whole size, so the count is right only if the caller has
// cleared the vector first.
int Overlap(const btConvexShape& shape, const btTransform& pose, int layerMask,
            QueryTriggerInteraction triggers, std::vector<Collider*>& results) {
    PhysicsWorld& world = SyncedWorld();
    // Kept per thread so that repeated overlap queries can reuse its storage.
    thread_local std::vector<OverlapContact> contacts;
    OverlapQuery(world, shape, pose, Filter(world, layerMask, triggers), contacts, true);
    for (const OverlapContact& contact : contacts) results.push_back(contact.collider);
    return static_cast<int>(results.size());
}

}  // namespace

// ---- settings -------------------------------------------------------------------------------------

Vector3 Physics::gravity() {
    return Runtime::Current().Get<PhysicsWorld>().gravity();
}
void Physics::SetGravity(const Vector3& gravity) {
    Runtime::Current().Get<PhysicsWorld>().SetGravity(gravity);
}
bool Physics::queriesHitTriggers() {
    return Runtime::Current().Get<PhysicsWorld>().queriesHitTriggers();
}
// Changes only queries that pass UseGlobal; Collide and the other explicit choice are unaffected.
void Physics::SetQueriesHitTriggers(bool hit) {
    Runtime::Current().Get<PhysicsWorld>().SetQueriesHitTriggers(hit);
}
void Physics::SyncTransforms() {
    Runtime::Current().Get<PhysicsWorld>().SyncTransforms();
}

// ---- rays -----------------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The hit is discarded, but the search is still the full closest-hit one, so this overload is
    // no cheaper than the next.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    Check check{"Raycast"};
    check.Point(origin, "origin");
    const Vector3 unit = check.Direction(direction);
    const float distance = check.Distance(maxDistance);
    // `hit` has not been touched at this point, so after a refused query it still holds whatever
    // the caller had in it.
    if (!check.ok) return false;
    PhysicsWorld& world = SyncedWorld();
    return RayQuery(world, origin, unit, distance, Filter(world, layerMask, triggers), &hit, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> results;
    RaycastAll(origin, direction, results, maxDistance, layerMask, triggers);
    return results;
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                        float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the checks, so that a refused query leaves an empty list and not the hits of
    // an earlier call.
    results.clear();
    Check check{"RaycastAll"};
    check.Point(origin, "origin");
    const Vector3 unit = check.Direction(direction);
    const float distance = check.Distance(maxDistance);
    if (!check.ok) return 0;
    PhysicsWorld& world = SyncedWorld();
    // The bool result is not needed: the number of hits is read from the list.
    RayQuery(world, origin, unit, distance, Filter(world, layerMask, triggers), nullptr, &results);
    return static_cast<int>(results.size());
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask,
                       QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    Check check{"Linecast"};
    check.Point(start, "start");
    check.Point(end, "end");
    if (!check.ok) return false;
    // The true length is passed on without the cap that Check::Distance applies: a line of 150000
    // m is handed over whole, while a Raycast of that length is cut to 100000.
    const float length = glm::length(end - start);
    // Guards the division below. Unlike bad input this is not logged. For a line from (0, 0, 0) to
    // (0, 3, 4) the length is 5 and the direction (0, 0.6, 0.8).
    if (length < 1e-6f) return false;
    PhysicsWorld& world = SyncedWorld();
    return RayQuery(world, start, (end - start) / length, length, Filter(world, layerMask, triggers), &hit,
                    nullptr);
}

// ---- sphere casts ---------------------------------------------------------------------------------

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Check check{"SphereCast"};
    check.Point(origin, "origin");
    check.Radius(radius);
    const Vector3 unit = check.Direction(direction);
    const float distance = check.Distance(maxDistance);
    if (!check.ok) return false;
    // The shape lives on the stack and is gone when the method returns, so nothing may keep a
    // pointer to it after the sweep.
    const btSphereShape sphere(radius);
    // Turning a sphere changes nothing, so the identity serves as its rotation.
    return Sweep(sphere, Pose(origin, math::Identity()), unit, distance, layerMask, triggers, &hit, nullptr);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> results;
    SphereCastAll(origin, radius, direction, results, maxDistance, layerMask, triggers);
    return results;
}

int Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                           std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    // Cleared ahead of the checks for the same reason as in RaycastAll: a return of 0 has to go
    // with an empty list.
    results.clear();
    Check check{"SphereCastAll"};
    check.Point(origin, "origin");
    check.Radius(radius);
    const Vector3 unit = check.Direction(direction);
    const float distance = check.Distance(maxDistance);
    if (!check.ok) return 0;
    const btSphereShape sphere(radius);
    Sweep(sphere, Pose(origin, math::Identity()), unit, distance, layerMask, triggers, nullptr, &results);
    return static_cast<int>(results.size());
}

// ---- capsule casts --------------------------------------------------------------------------------

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                          QueryTriggerInteraction triggers) {
    Check check{"CapsuleCast"};
    check.Point(point1, "first point");
    check.Point(point2, "second point");
    check.Radius(radius);
    const Vector3 unit = check.Direction(direction);
    const float distance = check.Distance(maxDistance);
    if (!check.ok) return false;
    // Has no value until CapsulePose writes it, so the pose must be computed before the capsule is
    // built. Points (0, 1, 0) and (0, 3, 0) with radius 0.5 give a segment of 2, a centre of (0,
    // 2, 0) and a capsule 3 m long overall.
    float segment;
    const btTransform pose = CapsulePose(point1, point2, segment);
    const btCapsuleShape capsule(radius, segment);
    return Sweep(capsule, pose, unit, distance, layerMask, triggers, &hit, nullptr);
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> results;
    CapsuleCastAll(point1, point2, radius, direction, results, maxDistance, layerMask, triggers);
    return results;
}

int Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, std::vector<RaycastHit>& results, float maxDistance,
                            int layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    Check check{"CapsuleCastAll"};
    check.Point(point1, "first point");
    check.Point(point2, "second point");
    check.Radius(radius);
    const Vector3 unit = check.Direction(direction);
    const float distance = check.Distance(maxDistance);
    if (!check.ok) return 0;
    float segment;
    // Must stay ahead of the next line, which reads the segment length this call fills in.
    const btTransform pose = CapsulePose(point1, point2, segment);
    const btCapsuleShape capsule(radius, segment);
    Sweep(capsule, pose, unit, distance, layerMask, triggers, nullptr, &results);
    return static_cast<int>(results.size());
}

// ---- box casts ------------------------------------------------------------------------------------

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    Check check{"BoxCast"};
    check.Point(center, "centre");
    check.HalfExtents(halfExtents);
    check.Orientation(orientation);
    const Vector3 unit = check.Direction(direction);
    const float distance = check.Distance(maxDistance);
    if (!check.ok) return false;
    btBoxShape box(ToBullet(halfExtents));
    // Sets the margin to half the smallest half extent, at most 0.02, so it stays inside the box:
    // half extents (1, 0.02, 1) give 0.01 and (1, 1, 1) give 0.02. The box is not const because of
    // this call.
    FitBoxMargin(box, halfExtents);
    return Sweep(box, Pose(center, orientation), unit, distance, layerMask, triggers, &hit, nullptr);
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                            const Vector3& direction, const Quaternion& orientation,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> results;
    BoxCastAll(center, halfExtents, direction, results, orientation, maxDistance, layerMask, triggers);
    return results;
}

int Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        std::vector<RaycastHit>& results, const Quaternion& orientation, float maxDistance,
                        int layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    Check check{"BoxCastAll"};
    check.Point(center, "centre");
    check.HalfExtents(halfExtents);
    check.Orientation(orientation);
    const Vector3 unit = check.Direction(direction);
    const float distance = check.Distance(maxDistance);
    if (!check.ok) return 0;
    // Colliders use the same margin rule through MakeBox; here the box stays on the stack, since
    // it is needed for one sweep only.
    btBoxShape box(ToBullet(halfExtents));
    FitBoxMargin(box, halfExtents);
    Sweep(box, Pose(center, orientation), unit, distance, layerMask, triggers, nullptr, &results);
    return static_cast<int>(results.size());
}

// ---- overlaps -------------------------------------------------------------------------------------

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    OverlapSphere(center, radius, results, layerMask, triggers);
    return results;
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                           int layerMask, QueryTriggerInteraction triggers) {
    // Required by Overlap, which appends and then counts the whole vector; old entries would
    // otherwise be returned as found.
    results.clear();
    Check check{"OverlapSphere"};
    check.Point(center, "centre");
    check.Radius(radius);
    if (!check.ok) return 0;
    const btSphereShape sphere(radius);
    return Overlap(sphere, Pose(center, math::Identity()), layerMask, triggers, results);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    OverlapBox(center, halfExtents, results, orientation, layerMask, triggers);
    return results;
}

int Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                        const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    // An overlap does not move its shape, so there is no direction or distance to check.
    Check check{"OverlapBox"};
    check.Point(center, "centre");
    check.HalfExtents(halfExtents);
    check.Orientation(orientation);
    if (!check.ok) return 0;
    btBoxShape box(ToBullet(halfExtents));
    FitBoxMargin(box, halfExtents);
    // Check::Orientation has to pass before this line, because Pose normalizes the quaternion
    // without testing its length.
    return Overlap(box, Pose(center, orientation), layerMask, triggers, results);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    OverlapCapsule(point0, point1, radius, results, layerMask, triggers);
    return results;
}

int Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                            std::vector<Collider*>& results, int layerMask,
                            QueryTriggerInteraction triggers) {
    results.clear();
    Check check{"OverlapCapsule"};
    check.Point(point0, "first point");
    check.Point(point1, "second point");
    check.Radius(radius);
    if (!check.ok) return 0;
    float segment;
    // Shares CapsulePose with the capsule casts, so coincident points are accepted here too and
    // act as a sphere.
    const btTransform pose = CapsulePose(point0, point1, segment);
    const btCapsuleShape capsule(radius, segment);
    return Overlap(capsule, pose, layerMask, triggers, results);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // OverlapSphere clears this at its start, so nothing carries over between calls and only the
    // storage is reused. All overlapping colliders are collected, without stopping at the first. A
    // refused argument also gives false, so false alone does not prove that the space is empty.
    thread_local std::vector<Collider*> found;
    return OverlapSphere(center, radius, found, layerMask, triggers) > 0;
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int layerMask, QueryTriggerInteraction triggers) {
    thread_local std::vector<Collider*> found;
    // The mask is passed on explicitly because the defaults differ: CheckBox leaves out the
    // ignore-raycast layer, while OverlapBox on its own would take every layer.
    return OverlapBox(center, halfExtents, found, orientation, layerMask, triggers) > 0;
}

bool Physics::CheckCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask,
                           QueryTriggerInteraction triggers) {
    // Each Check* method has its own buffer, separate from the `contacts` buffer that Overlap is
    // reading while it fills this one.
    thread_local std::vector<Collider*> found;
    return OverlapCapsule(point0, point1, radius, found, layerMask, triggers) > 0;
}

// ---- filters --------------------------------------------------------------------------------------

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Runtime::Current().Get<PhysicsWorld>().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return Runtime::Current().Get<PhysicsWorld>().GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Goes through the world and not straight to its layer table, although the getter below reads
    // that table directly.
    Runtime::Current().Get<PhysicsWorld>().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return Runtime::Current().Get<PhysicsWorld>().layers().GetIgnoreLayerCollision(layerA, layerB);
}

}  // namespace engine
