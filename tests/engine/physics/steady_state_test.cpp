// The physics library allocates through one hook; counting there shows whether a query, a step or
// a move makes it allocate once every buffer has reached its working size.

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Physics;

// Bullet's hook takes plain function pointers with no user data, so the count has to be a global.
int g_allocations = 0;
void* CountingAlloc(size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which could pass for a failed allocation, so at least one byte is
    // requested.
    return std::malloc(size ? size : 1);
}
// The default allocator is malloc and free too, so earlier blocks are freed correctly here.
void PlainFree(void* memory) {
    std::free(memory);
}

// Counts Bullet allocations for as long as it lives. The constructor installs the hook and zeroes
// the count, and the destructor passes nulls, which puts Bullet's default allocator back. The
// count is shared, so two of these must not overlap.
class BulletAllocations {
public:
    BulletAllocations() {
        btAlignedAllocSetCustom(&CountingAlloc, &PlainFree);
        g_allocations = 0;
    }
    ~BulletAllocations() { btAlignedAllocSetCustom(nullptr, nullptr); }
    int count() const { return g_allocations; }
};

TEST_F(PhysicsTest, SteadyFramesOfQueriesStepsAndMovesAllocateNothingInBullet) {
    Ground(0);
    auto mesh = engine::TriangleMesh::Create("Ramp", {{0, 0, 0}, {4, 1, 0}, {4, 1, 4}, {0, 0, 4}},
                                             {0, 1, 2, 0, 2, 3});
    Object("Ramp", Vector3(3, 0, -2), Layer("Ground"))->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    auto* crate = Box("Crate", Vector3(-2, 0.5f, 0), Vector3(1, 1, 1), Layer("Ground"));
    crate->gameObject().AddComponent<engine::SphereCollider>()->SetCenter(Vector3(0, 1, 0));
    crate->gameObject().AddComponent<engine::Rigidbody>();
    Box("Volume", Vector3(0, 1, 3), Vector3(2, 2, 2), Layer("Trigger"), true)
        ->gameObject()
        .AddComponent<ContactRecorder>();
    auto* walker =
        Object("Walker", Vector3(0, 0.1f, 0), Layer("Actor"))->AddComponent<engine::CharacterController>();
    walker->SetCenter(Vector3(0, 1, 0));

    std::vector<engine::RaycastHit> hits;
    std::vector<engine::Collider*> found;
    hits.reserve(32);
    found.reserve(32);
    auto frame = [&](int i) {
        // t repeats every 50 frames, moving the query point along x from -3 to 2.88. The warm-up
        // thus makes the same queries twice before the measured frames make them again, and no new
        // query should need a larger buffer.
        const float t = static_cast<float>(i % 50) / 50.0f;
        // The sideways moves trace a circle and nearly cancel over 50 frames, so the walker is not
        // steadily sent away from the scene, while -0.2 keeps pressing it down.
        walker->Move(Vector3(std::sin(t * 6.28f) * 0.05f, -0.2f, std::cos(t * 6.28f) * 0.05f));
        const Vector3 at(-3 + 6 * t, 2, 0.5f);
        engine::RaycastHit hit;
        Physics::Raycast(at, Vector3(0, -1, 0), hit, 5);
        Physics::RaycastAll(at, Vector3(1, -1, 0), hits, 10);
        Physics::SphereCastAll(at + Vector3(0, 1, 0), 0.4f, Vector3(0, -1, 0), hits, 5);
        Physics::SphereCast(at, 0.3f, Vector3(1, 0, 0), hit, 10);
        Physics::CapsuleCastAll(at, at + Vector3(0, 1, 0), 0.3f, Vector3(-1, 0, 0), hits, 10);
        Physics::BoxCastAll(at, Vector3(0.5f), Vector3(0, -1, 0), hits, engine::math::YawRotation(20), 5);
        Physics::OverlapSphere(at, 2.0f, found);
        Physics::OverlapBox(at, Vector3(1.5f), found, engine::math::YawRotation(30));
        Physics::OverlapCapsule(at, at - Vector3(0, 2, 0), 1.0f, found);
        StepFrames(1);
    };
    for (int i = 0; i < 100; ++i) frame(i);  // buffers and pools reach their working size

    // The counter starts after the warm-up, so the allocations that grow the buffers are not
    // counted.
    BulletAllocations counter;
    for (int i = 100; i < 200; ++i) frame(i);
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
}  // namespace physics_test
