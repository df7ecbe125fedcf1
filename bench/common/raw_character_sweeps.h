#pragma once

// The floor under a character's step, bare: a Bullet collision world of one floor box and the four
// all-hits sphere sweeps the character controller makes per fixed step, called straight on
// btCollisionWorld. Benchmarks of a moving character put their frame beside this.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <vector>

#include "content/heroes/hero_builder.h"

namespace veyran::bench {

// Every hit of a sweep, kept in reused storage, as the controller's all-hits probes need them.
struct AllHits : btCollisionWorld::ConvexResultCallback {
    explicit AllHits(std::vector<btScalar>& out) : fractions(out) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        fractions.push_back(result.m_hitFraction);
        return m_closestHitFraction;  // keep going: every collider along the way
    }
    std::vector<btScalar>& fractions;
};

class RawCharacterWorld {
public:
    // A floor box whose top is at y = 0, `halfExtent` metres each way from the origin.
    explicit RawCharacterWorld(btScalar halfExtent)
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &configuration),
          floorShape({halfExtent, 0.5f, halfExtent}) {
        floor.setCollisionShape(&floorShape);
        floor.getWorldTransform().setOrigin({0, -0.5f, 0});
        world.addCollisionObject(&floor);
        world.updateAabbs();
        fractions.reserve(16);
    }
    RawCharacterWorld(const RawCharacterWorld&) = delete;
    RawCharacterWorld& operator=(const RawCharacterWorld&) = delete;

    void Sweep(const btVector3& from, btScalar radius, const btVector3& direction, btScalar distance) {
        btSphereShape sphere(radius);
        btTransform start(btQuaternion::getIdentity(), from);
        btTransform end(btQuaternion::getIdentity(), from + direction * distance);
        fractions.clear();
        AllHits hits(fractions);
        world.convexSweepTest(&sphere, start, end, hits);
        benchmark::DoNotOptimize(fractions.data());
    }

    // The four probes of one hero-sized character with his feet at `feet`.
    void CharacterProbes(const btVector3& feet) {
        constexpr float kRadius = veyran::content::kHeroRadius;
        constexpr float kHeight = veyran::content::kHeroHeight;
        const btVector3 down(0, -1, 0), up(0, 1, 0);
        Sweep(feet + btVector3(0, 0.85f * kHeight, 0), 0.75f * kRadius, down, 0.85f * kHeight + 0.1f);
        Sweep(feet + btVector3(0.2f, 0.85f * kHeight, 0), kRadius, down, 0.85f * kHeight + 0.1f);
        Sweep(feet + btVector3(0, 0.5f * kHeight, 0), kRadius + 0.05f, down, 0.5f * kHeight + 0.05f);
        Sweep(feet + btVector3(0, kRadius, 0), 0.75f * kRadius, up, kHeight - kRadius);
    }

private:
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btBoxShape floorShape;
    btCollisionObject floor;
    std::vector<btScalar> fractions;
};

}  // namespace veyran::bench
