// Each physics query wrapper beside the raw Bullet call it is built on, in the same world with the
// same shapes, so the ratio between a pair is the wrapper's cost. The wrappers also sync moved
// transforms, filter layers and triggers, map Bullet objects to colliders, test for starting
// overlaps (casts) and sort their results; the raw calls do none of that.
//
//   bench_physics_queries --benchmark_min_time=0.2

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Vector3;

btVector3 Bt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}

// A 40 m yard: ground, a 12 x 12 grid of crates, posts and barrels, and a few trigger volumes.
struct Yard {
    // Declared before the runtime, so it is built first and destroyed last and spans the runtime's
    // whole life.
    engine::LogCapture quiet;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    // Holds exactly 64 entries: the benchmarks pick one with `i++ & 63`, so the count must stay a
    // power of two that matches that mask.
    std::vector<Vector3> origins;  // query starts, 1.5 m up among the props
    int mask = 0;

    Yard() {
        // The index of the layer goes on the objects, while the queries take the bit mask made
        // from the same name on the next line.
        const int ground = engine::LayerMask::NameToLayer("Ground");
        mask = engine::LayerMask::GetMask("Ground");
        auto place = [&](const char* name, const Vector3& at) {
            engine::GameObject* object = engine::GameObject::Create(name);
            object->SetLayer(ground);
            object->transform().SetPosition(at);
            return object;
        };
        // The box is 1 m thick and centred at y = -0.5, which puts the floor's top at y = 0, the
        // level the props are placed from.
        place("Floor", Vector3(0, -0.5f, 0))
            ->AddComponent<engine::BoxCollider>()
            ->SetSize(Vector3(60, 1, 60));
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                // A 4 m pitch from -22 to 22 on both axes (-22 + 4 * 11 = 22), so the query
                // starts, kept within 20 m of the centre, always lie inside the grid.
                const Vector3 at(-22 + 4.0f * i, 0, -22 + 4.0f * j);
                // Each step along a row or a column changes the kind, and the 144 cells split into
                // 48 of each, so queries meet boxes, spheres and capsules alike.
                switch ((i + j) % 3) {
                    case 0:
                        place("Crate", at + Vector3(0, 0.5f, 0))->AddComponent<engine::BoxCollider>();
                        break;
                    case 1:
                        place("Barrel", at + Vector3(0, 0.5f, 0))->AddComponent<engine::SphereCollider>();
                        break;
                    default:
                        place("Post", at + Vector3(0, 1, 0))->AddComponent<engine::CapsuleCollider>();
                        break;
                }
            }
        // Eight boxes along z = 0, from x = -20 to x = 22, each reaching from y = 0 to y = 2. The
        // query height of 1.5 m passes through them, so both sides of a pair have to reject
        // triggers rather than never meet one.
        for (int i = 0; i < 8; ++i) {
            auto* volume =
                place("Volume", Vector3(-20 + 6.0f * i, 1, 0))->AddComponent<engine::BoxCollider>();
            volume->SetSize(Vector3(3, 2, 3));
            volume->SetIsTrigger(true);
        }
        // Seeded just before the draws, so that the starts don't depend on random numbers used
        // earlier and repeat from run to run.
        engine::Random::Seed(7);
        for (int i = 0; i < 64; ++i)
            origins.push_back(
                Vector3(engine::Random::Range(-20.0f, 20.0f), 1.5f, engine::Random::Range(-20.0f, 20.0f)));
        // The raw calls read the Bullet world as it stands and sync nothing themselves, so one
        // step has to bring the placed objects into it before the first query.
        runtime->Step(0.02f);
    }

    // The very world the wrappers query, not a copy: both halves of a pair search the same objects
    // and the same broadphase.
    btDiscreteDynamicsWorld& bullet() { return runtime->Get<engine::PhysicsWorld>().bullet(); }
};

// Built on the first call and shared by all the benchmarks after that. Each of them calls this
// before its timed loop, which keeps the building out of the figures, and none moves or adds an
// object, so their order doesn't matter.
Yard& TheYard() {
    static Yard yard;
    return yard;
}

const Vector3 kDown(0, -1, 0);
// Not quite a unit vector (its length is the root of 1.01), so the raw side normalizes it before
// scaling by the range. Over 12 m it falls about 1.19 m, from 1.5 m to about 0.31 m: a ray or a
// 0.3 m sphere just clears the floor, while the taller capsule and box reach it near the end.
const Vector3 kAcross(0.6f, -0.1f, 0.8f);
constexpr float kRange = 12.0f;

// ---- raw Bullet callbacks, reused between calls as a careful caller would --------------------------
// They skip triggers, as the wrappers are asked to: every other collider of the yard is on "Ground".

bool Solid(const btBroadphaseProxy* proxy) {
    // Bullet keeps the collision object in the proxy's client pointer, and a trigger is an object
    // without contact response. Overriding needsCollision with this test also replaces Bullet's
    // own group and mask check.
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
}

// The rays test convex shapes with GJK, as the wrappers' rays do (the default test misses faces
// near the ray's start), so that a ray pair compares like with like.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Solid(proxy); }
};

// Bullet appends each hit to parallel arrays and leaves the closest fraction alone, so that far
// hits aren't cut off. Nothing empties the arrays between rays; whoever reuses the callback must.
struct AllRayHits final : btCollisionWorld::AllHitsRayResultCallback {
    AllRayHits(const btVector3& from, const btVector3& to) : AllHitsRayResultCallback(from, to) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Solid(proxy); }
};

// Each hit lowers the closest fraction, which lets Bullet pass over anything farther. That state
// belongs to one sweep, so RawSweep builds a new one every time.
struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Solid(proxy); }
};

// Collects every hit of a convex sweep, which Bullet has no ready-made callback for. Hits come in
// the order Bullet finds them, not by distance.
struct AllSweepHits final : btCollisionWorld::ConvexResultCallback {
    struct Hit {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 point, normal;
    };
    std::vector<Hit> hits;
    // Room for 64 hits up front, so that the vector doesn't grow inside the timed loop unless a
    // sweep finds more.
    AllSweepHits() { hits.reserve(64); }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Solid(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        hits.push_back({r.m_hitCollisionObject, r.m_hitFraction, r.m_hitPointLocal, r.m_hitNormalLocal});
        // The fraction is handed back unchanged, still 1 after a reset. Lowering it to this hit's
        // fraction would make Bullet skip the objects behind it, and the sweep would no longer
        // find them all.
        return m_closestHitFraction;
    }
};

// Bullet reports contact points, not objects, and each point adds two entries, one of them the
// probe itself. Three points on one crate give six entries, so the size is a sign of work done and
// not a count of colliders.
struct AllContacts final : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*> objects;
    AllContacts() { objects.reserve(64); }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Solid(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        objects.push_back(a->getCollisionObject());
        objects.push_back(b->getCollisionObject());
        return 0;
    }
};

// ---- rays -----------------------------------------------------------------------------------------

void BM_Raycast_Wrapper(benchmark::State& state) {
    Yard& yard = TheYard();
    engine::RaycastHit hit;
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index (63 is followed by 0) without a division, so the loop cycles
        // through all the starts however many iterations it runs.
        const Vector3& o = yard.origins[i++ & 63];
        benchmark::DoNotOptimize(
            Physics::Raycast(o, kAcross, hit, kRange, yard.mask, QueryTriggerInteraction::Ignore));
    }
}

void BM_Raycast_Raw(benchmark::State& state) {
    Yard& yard = TheYard();
    btDiscreteDynamicsWorld& world = yard.bullet();
    // Worked out once, outside the loop. Its length is the full range, so a hit fraction of 0.5
    // means 6 m along the ray.
    const btVector3 step = Bt(glm::normalize(kAcross) * kRange);
    size_t i = 0;
    for (auto _ : state) {
        const btVector3 from = Bt(yard.origins[i++ & 63]);
        // Built anew for every ray, because it remembers the nearest hit so far; a kept one would
        // reject all hits beyond the last ray's.
        ClosestRay callback(from, from + step);
        world.rayTest(from, from + step, callback);
        benchmark::DoNotOptimize(callback.hasHit());
    }
}

void BM_RaycastAll_Wrapper(benchmark::State& state) {
    Yard& yard = TheYard();
    std::vector<engine::RaycastHit> hits;
    hits.reserve(64);
    size_t i = 0;
    for (auto _ : state) {
        const Vector3& o = yard.origins[i++ & 63];
        benchmark::DoNotOptimize(
            Physics::RaycastAll(o, kAcross, hits, kRange, yard.mask, QueryTriggerInteraction::Ignore));
    }
}

void BM_RaycastAll_Raw(benchmark::State& state) {
    Yard& yard = TheYard();
    btDiscreteDynamicsWorld& world = yard.bullet();
    const btVector3 step = Bt(glm::normalize(kAcross) * kRange);
    // The zero end points are placeholders; the loop writes the real ones before each ray.
    AllRayHits callback(btVector3(0, 0, 0), btVector3(0, 0, 0));
    size_t i = 0;
    for (auto _ : state) {
        const btVector3 from = Bt(yard.origins[i++ & 63]);
        // Bullet interpolates the hit points between these two, so they must match the ends given
        // to rayTest.
        callback.m_rayFromWorld = from;
        callback.m_rayToWorld = from + step;
        callback.m_closestHitFraction = 1;
        callback.m_collisionObject = nullptr;
        // Resizing to 0 empties the arrays but keeps their memory, so later rays add their hits
        // without allocating. All four go together, as one index serves them all.
        callback.m_collisionObjects.resize(0);
        callback.m_hitFractions.resize(0);
        callback.m_hitNormalWorld.resize(0);
        callback.m_hitPointWorld.resize(0);
        world.rayTest(from, from + step, callback);
        benchmark::DoNotOptimize(callback.m_collisionObjects.size());
    }
}

// ---- shape casts ----------------------------------------------------------------------------------

template <class Cast>
void Wrapper(benchmark::State& state, Cast cast) {
    // Fetched before the loop, so that building the yard is never timed. The cast's type is a
    // template parameter, which lets the compiler inline the lambda rather than call it through a
    // pointer.
    Yard& yard = TheYard();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(cast(yard, yard.origins[i++ & 63]));
}

// Sweeps one shape from each start in turn, and the choice between all hits and the closest is
// made at compile time, so the loop carries no branch for it. The shape is only borrowed: a
// temporary made in the caller's argument list lives until this returns.
template <bool All>
void RawSweep(benchmark::State& state, const btConvexShape& shape, const btQuaternion& turn,
              const Vector3& direction) {
    Yard& yard = TheYard();
    btDiscreteDynamicsWorld& world = yard.bullet();
    const btVector3 step = Bt(glm::normalize(direction) * kRange);
    AllSweepHits all;
    size_t i = 0;
    for (auto _ : state) {
        const btTransform from(turn, Bt(yard.origins[i++ & 63]));
        // The same rotation at both ends makes the sweep a pure translation, as in the wrappers'
        // casts, which take a single orientation.
        const btTransform to(turn, from.getOrigin() + step);
        if constexpr (All) {
            all.hits.clear();
            // Both resets are needed before reuse: the callback only appends, and Bullet considers
            // hits up to the fraction it finds here.
            all.m_closestHitFraction = 1;
            world.convexSweepTest(&shape, from, to, all);
            benchmark::DoNotOptimize(all.hits.size());
        } else {
            ClosestSweep closest(from.getOrigin(), to.getOrigin());
            world.convexSweepTest(&shape, from, to, closest);
            benchmark::DoNotOptimize(closest.hasHit());
        }
    }
}

// Half extents: the box measures 0.6 by 0.8 by 0.4 m.
const Vector3 kHalf(0.3f, 0.4f, 0.2f);
const engine::Quaternion kYaw = engine::math::YawRotation(30);
// Copied part by part, since Bullet's constructor takes x, y, z, w in that order. It reads kYaw
// during static initialization, so it must stay below it.
const btQuaternion kYawBt(kYaw.x, kYaw.y, kYaw.z, kYaw.w);
const btQuaternion kNoTurn = btQuaternion::getIdentity();

void BM_SphereCast_Wrapper(benchmark::State& state) {
    engine::RaycastHit hit;
    Wrapper(state, [&](Yard& y, const Vector3& o) {
        return Physics::SphereCast(o, 0.3f, kAcross, hit, kRange, y.mask, QueryTriggerInteraction::Ignore);
    });
}
void BM_SphereCast_Raw(benchmark::State& state) {
    RawSweep<false>(state, btSphereShape(0.3f), kNoTurn, kAcross);
}

void BM_SphereCastAll_Wrapper(benchmark::State& state) {
    std::vector<engine::RaycastHit> hits;
    hits.reserve(64);
    Wrapper(state, [&](Yard& y, const Vector3& o) {
        // Goes 3 m down from a height of 1.5 m, so the sphere meets the floor after 1.2 m and the
        // sweep still runs on, collecting the floor along with any prop below the start.
        return Physics::SphereCastAll(o, 0.3f, kDown, hits, 3.0f, y.mask, QueryTriggerInteraction::Ignore);
    });
}
// Written out rather than passed to RawSweep, which always sweeps the full kRange; this pair goes
// only 3 m.
void BM_SphereCastAll_Raw(benchmark::State& state) {
    Yard& yard = TheYard();
    btDiscreteDynamicsWorld& world = yard.bullet();
    const btSphereShape sphere(0.3f);
    AllSweepHits all;
    size_t i = 0;
    for (auto _ : state) {
        const btTransform from(kNoTurn, Bt(yard.origins[i++ & 63]));
        const btTransform to(kNoTurn, from.getOrigin() + btVector3(0, -3, 0));
        all.hits.clear();
        all.m_closestHitFraction = 1;
        world.convexSweepTest(&sphere, from, to, all);
        benchmark::DoNotOptimize(all.hits.size());
    }
}

void BM_CapsuleCast_Wrapper(benchmark::State& state) {
    engine::RaycastHit hit;
    Wrapper(state, [&](Yard& y, const Vector3& o) {
        // The two points are the centres of the end spheres, 0.8 m apart. Bullet's capsule height
        // is that same distance, hence 0.3 and 0.8 in the raw half; the whole capsule is 1.4 m
        // tall.
        return Physics::CapsuleCast(o - Vector3(0, 0.4f, 0), o + Vector3(0, 0.4f, 0), 0.3f, kAcross, hit,
                                    kRange, y.mask, QueryTriggerInteraction::Ignore);
    });
}
void BM_CapsuleCast_Raw(benchmark::State& state) {
    RawSweep<false>(state, btCapsuleShape(0.3f, 0.8f), kNoTurn, kAcross);
}

void BM_CapsuleCastAll_Wrapper(benchmark::State& state) {
    std::vector<engine::RaycastHit> hits;
    hits.reserve(64);
    Wrapper(state, [&](Yard& y, const Vector3& o) {
        return Physics::CapsuleCastAll(o - Vector3(0, 0.4f, 0), o + Vector3(0, 0.4f, 0), 0.3f, kAcross, hits,
                                       kRange, y.mask, QueryTriggerInteraction::Ignore);
    });
}
void BM_CapsuleCastAll_Raw(benchmark::State& state) {
    RawSweep<true>(state, btCapsuleShape(0.3f, 0.8f), kNoTurn, kAcross);
}

// Both raw box casts use this, so their shape can't drift apart. Bullet also takes half extents,
// and changing a box's margin leaves its outer size as it was.
btBoxShape QueryBox() {
    btBoxShape box(btVector3(kHalf.x, kHalf.y, kHalf.z));
    box.setMargin(0.02f);  // as the wrapper sets it
    return box;
}

void BM_BoxCast_Wrapper(benchmark::State& state) {
    engine::RaycastHit hit;
    Wrapper(state, [&](Yard& y, const Vector3& o) {
        return Physics::BoxCast(o, kHalf, kAcross, hit, kYaw, kRange, y.mask,
                                QueryTriggerInteraction::Ignore);
    });
}
void BM_BoxCast_Raw(benchmark::State& state) {
    RawSweep<false>(state, QueryBox(), kYawBt, kAcross);
}

void BM_BoxCastAll_Wrapper(benchmark::State& state) {
    std::vector<engine::RaycastHit> hits;
    hits.reserve(64);
    Wrapper(state, [&](Yard& y, const Vector3& o) {
        return Physics::BoxCastAll(o, kHalf, kAcross, hits, kYaw, kRange, y.mask,
                                   QueryTriggerInteraction::Ignore);
    });
}
void BM_BoxCastAll_Raw(benchmark::State& state) {
    RawSweep<true>(state, QueryBox(), kYawBt, kAcross);
}

// ---- overlaps -------------------------------------------------------------------------------------

void RawOverlap(benchmark::State& state, btConvexShape& shape, const btQuaternion& turn,
                const Vector3& offset) {
    Yard& yard = TheYard();
    btDiscreteDynamicsWorld& world = yard.bullet();
    AllContacts found;
    // Never added to the world: contactTest needs only a shape and a pose, so the probe can't turn
    // up in other queries.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    size_t i = 0;
    for (auto _ : state) {
        probe.setWorldTransform(btTransform(turn, Bt(yard.origins[i++ & 63] + offset)));
        // contactTest only appends, so without this the results of earlier probes would pile up
        // and the vector would keep growing.
        found.objects.clear();
        world.contactTest(&probe, found);
        benchmark::DoNotOptimize(found.objects.size());
    }
}

// Overlaps reach down to the props and the floor: 1.5 m tall props, queries centred 1 m up.
const Vector3 kLower(0, -0.5f, 0);

void BM_OverlapSphere_Wrapper(benchmark::State& state) {
    std::vector<engine::Collider*> found;
    found.reserve(64);
    Wrapper(state, [&](Yard& y, const Vector3& o) {
        // Centred 1 m up with a radius of 2.5 m, the sphere always reaches the floor, so no query
        // comes back empty.
        return Physics::OverlapSphere(o + kLower, 2.5f, found, y.mask, QueryTriggerInteraction::Ignore);
    });
}
void BM_OverlapSphere_Raw(benchmark::State& state) {
    btSphereShape sphere(2.5f);
    RawOverlap(state, sphere, kNoTurn, kLower);
}

void BM_OverlapBox_Wrapper(benchmark::State& state) {
    std::vector<engine::Collider*> found;
    found.reserve(64);
    Wrapper(state, [&](Yard& y, const Vector3& o) {
        // Half extents again, to be kept equal to those of the raw box: with the centre at 1 m,
        // the box reaches 0.2 m below the floor's top.
        return Physics::OverlapBox(o + kLower, Vector3(2, 1.2f, 2), found, kYaw, y.mask,
                                   QueryTriggerInteraction::Ignore);
    });
}
void BM_OverlapBox_Raw(benchmark::State& state) {
    btBoxShape box(btVector3(2, 1.2f, 2));
    box.setMargin(0.02f);
    RawOverlap(state, box, kYawBt, kLower);
}

void BM_OverlapCapsule_Wrapper(benchmark::State& state) {
    std::vector<engine::Collider*> found;
    found.reserve(64);
    Wrapper(state, [&](Yard& y, const Vector3& o) {
        // End centres 1 m either side of the middle give the 2 m height passed to the raw capsule;
        // with the 1.5 m radius it spans y = -1.5 to 3.5.
        return Physics::OverlapCapsule(o + kLower - Vector3(0, 1, 0), o + kLower + Vector3(0, 1, 0), 1.5f,
                                       found, y.mask, QueryTriggerInteraction::Ignore);
    });
}
void BM_OverlapCapsule_Raw(benchmark::State& state) {
    btCapsuleShape capsule(1.5f, 2.0f);
    RawOverlap(state, capsule, kNoTurn, kLower);
}

}  // namespace

// Each wrapper is registered right before its raw twin, so the two figures of a ratio stand on
// adjacent lines of the report.
BENCHMARK(BM_Raycast_Wrapper);
BENCHMARK(BM_Raycast_Raw);
BENCHMARK(BM_RaycastAll_Wrapper);
BENCHMARK(BM_RaycastAll_Raw);
BENCHMARK(BM_SphereCast_Wrapper);
BENCHMARK(BM_SphereCast_Raw);
BENCHMARK(BM_SphereCastAll_Wrapper);
BENCHMARK(BM_SphereCastAll_Raw);
BENCHMARK(BM_CapsuleCast_Wrapper);
BENCHMARK(BM_CapsuleCast_Raw);
BENCHMARK(BM_CapsuleCastAll_Wrapper);
BENCHMARK(BM_CapsuleCastAll_Raw);
BENCHMARK(BM_BoxCast_Wrapper);
BENCHMARK(BM_BoxCast_Raw);
BENCHMARK(BM_BoxCastAll_Wrapper);
BENCHMARK(BM_BoxCastAll_Raw);
BENCHMARK(BM_OverlapSphere_Wrapper);
BENCHMARK(BM_OverlapSphere_Raw);
BENCHMARK(BM_OverlapBox_Wrapper);
BENCHMARK(BM_OverlapBox_Raw);
BENCHMARK(BM_OverlapCapsule_Wrapper);
BENCHMARK(BM_OverlapCapsule_Raw);

BENCHMARK_MAIN();
