/*
 * Answers ray, sweep and overlap queries with a walk of Bullet's broadphase and an exact shape
 * test of the candidates that pass the filter. A callback object drives the walk, and a results
 * object turns what Bullet reports into engine hits or contacts. Filtering has two stages:
 * PassesObject judges the whole Bullet object, PassesCollider the single collider, which in a body
 * is one child of the compound. Rays and sweeps share m_closestHitFraction between walk and
 * results: a closest query lowers it as hits come in and 0 ends the work, while an all-hits query
 * leaves it alone and sorts at the end.
 */
#include "engine/physics/detail/physics_queries.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine::physics_detail {

namespace {

// Bounds are inclusive, so a point lying exactly on a face still goes on to the exact containment
// test.
bool AabbContains(const btVector3& min, const btVector3& max, const btVector3& p) {
    return p.x() >= min.x() && p.y() >= min.y() && p.z() >= min.z() && p.x() <= max.x() && p.y() <= max.y() &&
           p.z() <= max.z();
}

// Bullet uses one field for a compound's child index and a mesh's triangle index. It names a child
// only when the object is a body; for a collider's own object the number is dropped, so a triangle
// is not taken for a child.
int ChildOf(const btCollisionObject& object, int index) {
    return PhysicsWorld::IsBodyObject(object) ? index : -1;
}

// The counterpart of ChildOf: for a body the same field holds a child index, which must not reach
// the caller as a triangle, so anything but a triangle mesh gives -1.
int TriangleOf(const btCollisionObject& object, const btCollisionWorld::LocalShapeInfo* info) {
    if (!info || object.getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return -1;
    return info->m_triangleIndex;
}

// Nearest first; equal distances in registration order.
bool HitBefore(const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    // The broadphase visits objects in no useful order, so equal distances need this second key to
    // give the same answer from run to run.
    return x.collider->registrationOrder() < y.collider->registrationOrder();
}

// One hit per collider, the nearest; then nearest first.
void FinishAll(std::vector<RaycastHit>& hits) {
    // Grouping by collider with the nearest first lets std::unique keep the right hit. With A
    // registered before B, the hits A 5, B 1, A 2 sort to A 2, A 5, B 1, shrink to A 2, B 1, and
    // the last sort gives B 1, A 2.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.collider != y.collider)
            return x.collider->registrationOrder() < y.collider->registrationOrder();
        return x.distance < y.distance;
    });
    // std::unique drops only neighbours, so it depends on the sort above having put the hits of
    // one collider side by side.
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit& x, const RaycastHit& y) { return x.collider == y.collider; }),
               hits.end());
    std::sort(hits.begin(), hits.end(), HitBefore);
}

// Gathers hits for either a closest or an all-hits query.
struct HitSink {
    // Either target may be null. When `all` is set the results objects do not narrow the search,
    // even if `closest` is set too.
    RaycastHit* closest;
    std::vector<RaycastHit>* all;
    // Guards the first comparison: until it is true, *closest still holds whatever the caller left
    // there and must not be read.
    bool found = false;

    void Add(const RaycastHit& hit) {
        if (all) all->push_back(hit);
        if (closest && (!found || HitBefore(hit, *closest))) *closest = hit;
        found = true;
    }
};

// Fills in what Bullet's box tree needs for its slab test. From (0,0,0) to (0,-10,0) the unit
// direction is (0,-1,0), the inverse is (large, -1, large), the signs are (0,1,0) and m_lambda_max
// is 10.
void SetRayDirection(btBroadphaseRayCallback& callback, const btVector3& from, const btVector3& to) {
    btVector3 direction = to - from;
    const btScalar length = direction.length();
    // Start and end may coincide; a zero direction then avoids dividing by zero and leaves
    // m_lambda_max at 0.
    direction = length > 0 ? direction / length : btVector3(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        // An axis the ray does not move along gets a huge inverse in place of a division by zero,
        // as in Bullet's own ray callback.
        callback.m_rayDirectionInverse[i] =
            direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
        callback.m_signs[i] = callback.m_rayDirectionInverse[i] < 0;
    }
    // The dot product of the unit direction with the whole way is the length of the ray, the
    // farthest the tree walk looks.
    callback.m_lambda_max = direction.dot(to - from);
}

// ---- rays -----------------------------------------------------------------------------------------

// The collider a ray or sweep result names, or null when there is none or the filter refuses it;
// `normal` is the result's normal in world space.
template <class Result>
Collider* AcceptedHit(const btCollisionObject& object, const Result& result, bool normalInWorldSpace,
                      const QueryFilter& filter, btVector3& normal) {
    // Shape info is absent when a plain convex object is hit. The resulting -1 still finds the
    // collider of an unshared object, or the only member of a body.
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = PhysicsWorld::ColliderOf(object, ChildOf(object, index));
    // Only here is the child of a compound known, so the per-collider part of the filter cannot
    // run any earlier for bodies.
    if (!collider || !PassesCollider(*collider, filter)) return nullptr;
    // Bullet reports some normals in the object's frame; turning them by the object's basis is
    // enough, as a direction has no origin.
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return collider;
}

struct RayResults final : btCollisionWorld::RayResultCallback {
    // Filter and sink are held by reference, so both must outlive the walk; RayQuery keeps them on
    // its stack.
    const QueryFilter& filter;
    HitSink& sink;
    Vector3 origin, direction;
    float length;

    RayResults(const QueryFilter& f, HitSink& s, const Vector3& o, const Vector3& d, float l)
        : filter(f), sink(s), origin(o), direction(d), length(l) {
        // Bullet's default ray test against convex shapes misses a box whose face is within about a
        // centimetre of the ray's start (such as a probe from just above a step); GJK does not.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Takes the place of Bullet's group and mask test. RayCandidates calls it itself, because
    // rayTestSingle does not ask.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }

    // The returned fraction is the limit for what Bullet reports next. It stays at its start value
    // for an all-hits query, so farther hits keep coming, possibly several for one mesh.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject& object = *result.m_collisionObject;
        btVector3 normal;
        Collider* collider = AcceptedHit(object, result, normalInWorldSpace, filter, normal);
        // A refused collider leaves the limit unchanged, so it does not hide an accepted one
        // behind it.
        if (!collider) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = collider;
        // Fractions run from 0 at the start to 1 at the end: 0.25 on a ray of length 20 is a
        // distance of 5.
        hit.distance = static_cast<float>(result.m_hitFraction) * length;
        hit.point = origin + direction * hit.distance;
        hit.normal = ToEngine(normal.normalized());
        hit.triangleIndex = TriangleOf(object, result.m_localShapeInfo);
        sink.Add(hit);
        // A closest query only needs what is nearer from here on.
        if (!sink.all) m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    // No surface was crossed, so the start serves as the point and the normal faces back along the
    // ray. The distance keeps its initial value.
    void AddInside(Collider& collider) {
        RaycastHit hit;
        hit.collider = &collider;
        hit.point = origin;
        hit.normal = -direction;
        sink.Add(hit);
        // Nothing can be nearer than the start, so a closest query sets the limit to 0, which
        // process checks to skip further work.
        if (!sink.all) m_closestHitFraction = 0;
    }
};

// Called by the broadphase for each object whose box the ray may cross. The cheap tests come
// first: finished already, object filter, start inside, and last the exact ray test.
struct RayCandidates final : btBroadphaseRayCallback {
    RayResults& results;
    btTransform from, to;

    // The ray test takes two transforms, but a ray has no orientation, so only the origins matter
    // and the rotations stay identity.
    RayCandidates(RayResults& r, const btVector3& f, const btVector3& t) : results(r) {
        from.setIdentity();
        from.setOrigin(f);
        to.setIdentity();
        to.setOrigin(t);
        SetRayDirection(*this, f, t);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Checked on entry, so if the tree walk goes on after a false return the remaining
        // candidates cost almost nothing.
        if (results.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!results.needsCollision(object->getBroadphaseHandle())) return true;
        // The box is a cheap rejection: a point outside it cannot be inside the shape, so
        // ContainsPoint is spared for most objects along a ray.
        if (results.filter.insideHits && AabbContains(proxy->m_aabbMin, proxy->m_aabbMax, from.getOrigin())) {
            // Bullet does not see a ray leave a convex shape; we report it at distance 0.
            if (Rigidbody* body = PhysicsWorld::BodyOf(*object)) {
                // Several members of one body can hold the start at once, so the loop does not
                // stop at the first; HitBefore then settles a closest query by registration order.
                for (Collider* member : body->shapeColliders())
                    if (PassesCollider(*member, results.filter) && member->ContainsPoint(results.origin))
                        results.AddInside(*member);
            } else if (Collider* collider = PhysicsWorld::ColliderOf(*object, -1)) {
                if (PassesCollider(*collider, results.filter) && collider->ContainsPoint(results.origin))
                    results.AddInside(*collider);
            }
            if (results.m_closestHitFraction == btScalar(0)) return false;
        }
        // Hits come back through RayResults::addSingleResult. An all-hits query gets here even
        // after an inside hit; FinishAll then keeps the nearer of the two.
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), results);
        return true;
    }
};

// ---- overlaps -------------------------------------------------------------------------------------

// Keeps the deepest overlap of each collider.
void Record(std::vector<OverlapContact>& out, Collider& collider, const btVector3& point,
            const btVector3& normal, btScalar distance) {
    // Bullet gives overlap as a negative distance: -0.03 becomes a depth of 0.03, and a mere touch
    // or a tiny gap becomes 0.
    const float depth = std::max(0.0f, -static_cast<float>(distance));
    for (OverlapContact& contact : out)
        if (contact.collider == &collider) {
            // Only a strictly deeper contact replaces the stored one, so among equals the first
            // reported stays.
            if (depth > contact.depth) contact = {&collider, ToEngine(point), ToEngine(normal), depth};
            return;
        }
    out.push_back({&collider, ToEngine(point), ToEngine(normal), depth});
}

// Where two convex shapes overlap or touch most deeply: the point on b and b's normal toward a.
bool ConvexOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                   const btTransform& poseB, btVector3& pointOnB, btVector3& normalOnB, btScalar& distance) {
    // Solvers live on the stack for this one test, so no simplex from another pair carries over.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(&a, &b, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    // The detector also reports shapes that are apart, with a positive distance: 0.01 is refused,
    // while 0 (touching) and -0.02 (overlapping) are accepted.
    if (!result.m_hasResult || result.m_distance > 0) return false;
    pointOnB = result.m_pointInWorld;
    normalOnB = result.m_normalOnBInWorld;
    distance = result.m_distance;
    return true;
}

// Triangle meshes go through Bullet's dispatcher; its convex-concave path allocates nothing per test.
struct MeshOverlapResults final : btCollisionWorld::ContactResultCallback {
    // Compared by address with Bullet's first object to tell which side of the contact is the
    // probe, as the dispatcher may present the two in either order.
    const btCollisionObject& probe;
    Collider& collider;
    std::vector<OverlapContact>& out;

    MeshOverlapResults(const btCollisionObject& p, Collider& c, std::vector<OverlapContact>& o)
        : probe(p), collider(c), out(o) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet's normal points from the second object toward the first.
        const bool probeFirst = wrap0->getCollisionObject() == &probe;
        // Both branches give the collider's surface point and a normal toward the probe. With the
        // probe first, the collider is B and B's normal already points at it; the other way round
        // the collider is A, and that normal has to be negated.
        Record(out, collider, probeFirst ? point.m_positionWorldOnB : point.m_positionWorldOnA,
               probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB, point.getDistance());
        return 0;
    }
};

// Whether a sphere probe holds the centre of a sphere, capsule or box strictly inside: the two then
// overlap for certain. Such a deep overlap is where the pair test falls back on a penetration-depth
// search, which against a round shape runs to its iteration cap.
bool HoldsCentre(const btConvexShape& probe, const btTransform& pose, const btConvexShape& other,
                 const btTransform& otherPose) {
    if (probe.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    const int type = other.getShapeType();
    // These three shapes have their centre at their own origin, which is what makes the distance
    // test below meaningful. Other shapes go to the full test.
    if (type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE && type != BOX_SHAPE_PROXYTYPE)
        return false;
    const btScalar radius = static_cast<const btSphereShape&>(probe).getRadius();
    // Squares avoid a root. With radius 0.5, a centre 0.4 away gives 0.16 < 0.25 and counts; one
    // exactly 0.5 away does not and is left to ConvexOverlap.
    return (otherPose.getOrigin() - pose.getOrigin()).length2() < radius * radius;
}

// Overlaps of a convex probe with one Bullet object. Bullet's own pair test would build a compound
// algorithm, with heap arrays, for every body; the children of a body are tested here one by one.
void OverlapObject(btCollisionWorld& world, btCollisionObject& probe, const btCollisionObject& object,
                   const QueryFilter& filter, bool collidersOnly, std::vector<OverlapContact>& out) {
    // The cast requires the probe to carry a convex shape, as both places that create a probe see
    // to.
    const auto& shape = *static_cast<const btConvexShape*>(probe.getCollisionShape());
    const btTransform& pose = probe.getWorldTransform();
    btVector3 point, normal;
    btScalar distance;
    // Writes point, normal and distance through its captures; they hold a result only after it has
    // returned true.
    const auto overlaps = [&](const btConvexShape& other, const btTransform& otherPose) {
        // The shortcut knows that the shapes overlap but not where or how deeply, so it is taken
        // only when the caller wants nothing but the colliders.
        if (collidersOnly && HoldsCentre(shape, pose, other, otherPose)) {
            point = otherPose.getOrigin();
            normal.setZero();
            distance = 0;
            return true;
        }
        return ConvexOverlap(shape, pose, other, otherPose, point, normal, distance);
    };
    if (Rigidbody* body = PhysicsWorld::BodyOf(object)) {
        const std::vector<Collider*>& members = body->shapeColliders();
        // A body without members carries an empty shape, not a compound, so this return has to
        // come before the cast below.
        if (members.empty()) return;
        const auto& compound = static_cast<const btCompoundShape&>(*object.getCollisionShape());
        // Child i of the compound is member i, an order BuildBodyShape sets up. The second bound
        // keeps the member index in range.
        for (int i = 0; i < compound.getNumChildShapes() && i < static_cast<int>(members.size()); ++i) {
            if (!PassesCollider(*members[i], filter)) continue;
            const auto& child = static_cast<const btConvexShape&>(*compound.getChildShape(i));
            // A child's transform is relative to its body, so the body's pose is applied in front
            // of it.
            if (overlaps(child, object.getWorldTransform() * compound.getChildTransform(i)))
                Record(out, *members[i], point, normal, distance);
        }
        return;
    }
    Collider* collider = PhysicsWorld::ColliderOf(object, -1);
    if (!collider || !PassesCollider(*collider, filter)) return;
    if (object.getCollisionShape()->isConvex()) {
        const auto& other = static_cast<const btConvexShape&>(*object.getCollisionShape());
        if (overlaps(other, object.getWorldTransform())) Record(out, *collider, point, normal, distance);
        return;
    }
    // What is left is not convex, so a contact per touching triangle may arrive; Record reduces
    // them to the deepest one.
    MeshOverlapResults results(probe, *collider, out);
    world.contactPairTest(&probe, const_cast<btCollisionObject*>(&object), results);
}

// Tests each object whose box meets the probe's box. It returns true throughout, since an overlap
// query wants them all and has no nearest hit to stop at.
struct OverlapCandidates final : btBroadphaseAabbCallback {
    btCollisionWorld& world;
    btCollisionObject& probe;
    const QueryFilter& filter;
    bool collidersOnly;
    std::vector<OverlapContact>& out;

    OverlapCandidates(btCollisionWorld& w, btCollisionObject& p, const QueryFilter& f, bool c,
                      std::vector<OverlapContact>& o)
        : world(w), probe(p), filter(f), collidersOnly(c), out(o) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (PassesObject(object, filter)) OverlapObject(world, probe, object, filter, collidersOnly, out);
        return true;
    }
};

// ---- sweeps ---------------------------------------------------------------------------------------

struct SweepResults final : btCollisionWorld::ConvexResultCallback {
    const QueryFilter& filter;
    HitSink& sink;
    Vector3 direction;
    float length;

    SweepResults(const QueryFilter& f, HitSink& s, const Vector3& d, float l)
        : filter(f), sink(s), direction(d), length(l) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }

    // Works like the ray version, except that Bullet supplies the contact point, because a shape's
    // first touch need not lie on the line its origin follows.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject& object = *result.m_hitCollisionObject;
        btVector3 normal;
        Collider* collider = AcceptedHit(object, result, normalInWorldSpace, filter, normal);
        if (!collider) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = collider;
        hit.distance = static_cast<float>(result.m_hitFraction) * length;
        // Used as a world-space point without a transform, although the field is named local.
        hit.point = ToEngine(result.m_hitPointLocal);
        // Normalising a vanishing normal would divide by zero, so such a hit reports the direction
        // back along the sweep.
        hit.normal = normal.fuzzyZero() ? -direction : ToEngine(normal.normalized());
        hit.triangleIndex = TriangleOf(object, result.m_localShapeInfo);
        sink.Add(hit);
        if (!sink.all) m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Joins two tests in one walk: an overlap test where the shape starts, if a probe is given, and
// the sweep proper. The base class fields describe the path of the shape's origin; the size of the
// shape enters through the box passed to rayTest.
struct SweepCandidates final : btBroadphaseRayCallback {
    btCollisionWorld& world;
    const btConvexShape& shape;
    btTransform from, to;
    SweepResults& results;
    btCollisionObject* probe;  // the shape at its start, for the starting overlaps; null when not wanted
    btVector3 probeMin, probeMax;
    std::vector<OverlapContact>& overlaps;
    const Vector3 direction;

    SweepCandidates(btCollisionWorld& w, const btConvexShape& s, const btTransform& f, const btTransform& t,
                    SweepResults& r, btCollisionObject* p, std::vector<OverlapContact>& o, const Vector3& d)
        : world(w), shape(s), from(f), to(t), results(r), probe(p), overlaps(o), direction(d) {
        SetRayDirection(*this, f.getOrigin(), t.getOrigin());
        // The box is in world space at the start pose. It stays unset without a probe, so the null
        // check in process must come before its use.
        if (probe) shape.getAabb(from, probeMin, probeMax);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (results.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!results.needsCollision(object->getBroadphaseHandle())) return true;
        // Walk candidates lie anywhere along the path; only those whose box meets the start box
        // can overlap the shape there.
        if (probe && TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, probeMin, probeMax)) {
            const size_t before = overlaps.size();
            OverlapObject(world, *probe, *object, results.filter, false, overlaps);
            // A collider belongs to one Bullet object and the walk visits an object once, so
            // entries from `before` on are exactly the new contacts.
            for (size_t i = before; i < overlaps.size(); ++i) {
                const OverlapContact& contact = overlaps[i];
                RaycastHit hit;
                hit.collider = contact.collider;
                hit.point = contact.point;
                // A real normal has length 1 and a missing one 0, so 0.5 tells them apart despite
                // rounding.
                hit.normal = glm::length(contact.normal) > 0.5f ? contact.normal : -direction;
                results.sink.Add(hit);
                // The loop still runs to its end, so several overlapping members of one body are
                // compared by registration order.
                if (!results.sink.all) results.m_closestHitFraction = 0;
            }
            if (results.m_closestHitFraction == btScalar(0)) return false;
        }
        btCollisionWorld::objectQuerySingle(&shape, from, to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), results, 0);
        return true;
    }
};

// Reused by every query of the thread; only the engine's main thread queries.
std::vector<OverlapContact>& ScratchOverlaps() {
    // One buffer per thread saves an allocation per sweep. Its contents last until the next sweep
    // on that thread, so the reference must not be kept across one.
    static thread_local std::vector<OverlapContact> scratch = [] {
        std::vector<OverlapContact> v;
        v.reserve(64);
        return v;
    }();
    return scratch;
}

}  // namespace

bool PassesObject(const btCollisionObject& object, const QueryFilter& filter) {
    // A missing contact response is what marks a trigger, on a body as on a collider's own object.
    if (!object.hasContactResponse() && !filter.hitTriggers) return false;
    const GameObject& owner = PhysicsWorld::OwnerOf(object);
    // For a body the owner is the body's object, so all its members are passed over together. A
    // collider on a child object has its own Bullet object and is compared by that child.
    if (&owner == filter.skipObject) return false;
    return (PhysicsLayers::Bit(owner.layer()) & filter.layerMask) != 0;
}

// Null `only` and `meets` mean no restriction. With `meets` set, a collider that is in no world is
// refused, since layers and ignored pairs are looked up through its world.
bool PassesCollider(const Collider& collider, const QueryFilter& filter) {
    if (filter.only && filter.only != &collider) return false;
    if (!filter.meets) return true;
    return collider.world() && collider.world()->PairMeets(*filter.meets, collider);
}

// Tests against the poses Bullet holds at the moment and does not sync transforms itself. The
// direction must have length 1: with length 2 and distance 5 the ray would reach 10, yet a hit at
// its end would report 5.
bool RayQuery(PhysicsWorld& world, const Vector3& origin, const Vector3& direction, float distance,
              const QueryFilter& filter, RaycastHit* closest, std::vector<RaycastHit>* all) {
    if (all) all->clear();
    HitSink sink{closest, all};
    RayResults results(filter, sink, origin, direction, distance);
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + direction * distance);
    RayCandidates candidates(results, from, to);
    world.bullet().getBroadphase()->rayTest(from, to, candidates);
    if (all) FinishAll(*all);
    return sink.found;
}

bool SweepQuery(PhysicsWorld& world, const btConvexShape& shape, const btTransform& start,
                const Vector3& direction, float distance, const QueryFilter& filter, bool startOverlaps,
                RaycastHit* closest, std::vector<RaycastHit>* all) {
    if (all) all->clear();
    HitSink sink{closest, all};
    std::vector<OverlapContact>& overlaps = ScratchOverlaps();
    // Handled apart because a sweep of no length has no direction to walk the tree along and no
    // fractions to turn into distances.
    if (distance <= 0) {
        // Nothing to sweep through: what the shape overlaps where it stands.
        if (startOverlaps) {
            // Clears the scratch vector itself and returns the contacts in registration order, so
            // for a closest query the first one wins the tie.
            OverlapQuery(world, shape, start, filter, overlaps);
            for (const OverlapContact& contact : overlaps) {
                RaycastHit hit;
                hit.collider = contact.collider;
                hit.point = contact.point;
                hit.normal = glm::length(contact.normal) > 0.5f ? contact.normal : -direction;
                sink.Add(hit);
            }
        }
        if (all) FinishAll(*all);
        return sink.found;
    }
    SweepResults results(filter, sink, direction, distance);
    // Only the origin differs from the start, so the shape slides without turning.
    btTransform end = start;
    end.setOrigin(start.getOrigin() + ToBullet(direction * distance));
    // Never added to the world: it just carries shape and pose into the overlap tests. Bullet
    // takes a non-const shape, hence the cast.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(start);
    // Contacts of the previous sweep are still in there, and Record would match new overlaps
    // against them.
    overlaps.clear();
    SweepCandidates candidates(world.bullet(), shape, start, end, results, startOverlaps ? &probe : nullptr,
                               overlaps, direction);
    // The sweep's box: the shape's box at the start, stretched along the way (as Bullet's own sweep).
    btVector3 shapeMin, shapeMax;
    // The tree walk moves this box along the line of origins, so it must be turned as the shape is
    // but centred on zero. A sphere of radius 0.5 gives -0.5 to 0.5 on each axis wherever the
    // sweep starts.
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(start.getRotation());
    shape.getAabb(turn, shapeMin, shapeMax);
    world.bullet().getBroadphase()->rayTest(start.getOrigin(), end.getOrigin(), candidates, shapeMin,
                                            shapeMax);
    if (all) FinishAll(*all);
    return sink.found;
}

void OverlapQuery(PhysicsWorld& world, const btConvexShape& shape, const btTransform& pose,
                  const QueryFilter& filter, std::vector<OverlapContact>& out, bool collidersOnly) {
    out.clear();
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(pose);
    btVector3 min, max;
    // Unlike the sweep's box this one includes the position, as aabbTest compares it directly with
    // the boxes in the tree.
    shape.getAabb(pose, min, max);
    OverlapCandidates candidates(world.bullet(), probe, filter, collidersOnly, out);
    world.bullet().getBroadphase()->aabbTest(min, max, candidates);
    // Puts the broadphase's visiting order into a repeatable one. Record has already seen to it
    // that no collider appears twice.
    std::sort(out.begin(), out.end(), [](const OverlapContact& x, const OverlapContact& y) {
        return x.collider->registrationOrder() < y.collider->registrationOrder();
    });
}

}  // namespace engine::physics_detail
