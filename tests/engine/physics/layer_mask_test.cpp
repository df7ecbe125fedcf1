/*
 * Checks the mapping between layer names and indices, the building of masks, the rules for naming
 * a layer and the layer collision matrix. Most calls go through the static LayerMask and Physics
 * functions, which answer for the current runtime; SetLayerName and LayersCollide are reached
 * through that runtime's PhysicsWorld. Names and matrix belong to the runtime, so replacing it
 * brings the defaults back.
 */
#include "engine/physics/layer_mask.h"

#include <gtest/gtest.h>

#include "engine/physics/detail/physics_world.h"
#include "engine/runtime/runtime.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::LogLevel;

using LayerMaskTest = PhysicsTest;

TEST_F(LayerMaskTest, BuiltInAndGameLayersAreFoundByName) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    std::vector<int> seen;
    // Each of these must map to an index of 8 or more and back to the same name. The list of
    // indices seen so far catches two names that share one.
    for (const char* name : {"Ground", "Actor", "Trigger", "FreeRunning", "Hitbox", "AlienAbilityDetection",
                             "Overloadable", "Smashable", "EnemyKillZone", "Regions", "GameMenu"}) {
        const int layer = LayerMask::NameToLayer(name);
        ASSERT_GE(layer, 8) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), layer), 0) << name;
        seen.push_back(layer);
    }
    // Lookup is case-sensitive and gives -1 for a name that is not known. In the other direction,
    // the unnamed layer 3 and the out-of-range 32 both give an empty name.
    EXPECT_EQ(LayerMask::NameToLayer("ground"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST_F(LayerMaskTest, GetMaskSetsTheNamedBitsAndLogsUnknownNames) {
    const int ground = LayerMask::NameToLayer("Ground"), actor = LayerMask::NameToLayer("Actor");
    EXPECT_EQ(LayerMask::GetMask("Ground", "Actor"), (1 << ground) | (1 << actor));
    EXPECT_TRUE(log.entries().empty());
    // The unknown name is logged and adds no bit, while the known one still counts.
    EXPECT_EQ(LayerMask::GetMask("Ground", "Grond"), 1 << ground);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no layer is named \"Grond\""));
    EXPECT_TRUE(LayerMask{LayerMask::GetMask("Actor")}.Contains(actor));
}

TEST_F(LayerMaskTest, NamingALayerRefusesBadIndicesAndTakenNames) {
    engine::PhysicsLayers& layers = runtime->Get<engine::PhysicsWorld>().layers();
    EXPECT_TRUE(layers.SetLayerName(20, "Decals"));
    EXPECT_EQ(LayerMask::NameToLayer("Decals"), 20);
    // Index 21 is within range; it is the name, held by another layer, that gets this refused.
    EXPECT_FALSE(layers.SetLayerName(21, "Ground"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already has that name"));
    EXPECT_FALSE(layers.SetLayerName(32, "Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "layers are 0 to 31"));
}

TEST_F(LayerMaskTest, TheCollisionMatrixIsSymmetricAndPerRuntime) {
    const int ground = LayerMask::NameToLayer("Ground"), actor = LayerMask::NameToLayer("Actor");
    engine::Physics::IgnoreLayerCollision(ground, actor);
    // Asked in the opposite order to the one it was set in.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(actor, ground));
    EXPECT_FALSE(runtime->Get<engine::PhysicsWorld>().layers().LayersCollide(ground, actor));
    EXPECT_TRUE(runtime->Get<engine::PhysicsWorld>().layers().LayersCollide(ground, ground));
    runtime->Get<engine::PhysicsWorld>().layers().SetLayerName(20, "Decals");

    // Reset first so that the old runtime is destroyed before the new one is built; a plain
    // assignment would build the new one while the old still existed.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(actor, ground));
    EXPECT_EQ(LayerMask::NameToLayer("Decals"), -1);
}

}  // namespace
}  // namespace physics_test
