// The collider-shaped overlaps, the sweep-free teleport and the collider centre, against the real
// physics world of a fresh runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/collider_tools.h"
#include "foundation/utility/extension_functions.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::ExtensionFunctions;
using engine::Vector3;

class PhysicsHelpersTest : public veyran::testing::RuntimeTest {
protected:
    // A small target on the "Trigger" layer; queries below look at that layer only, so the shaping
    // collider (left on "Default") never finds itself.
    engine::SphereCollider* Target(const std::string& name, const Vector3& position) {
        engine::GameObject* object = engine::GameObject::Create(name);
        // SetLayer takes a layer index, while the queries take a mask from GetMask; the two are
        // not interchangeable.
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        object->transform().SetPosition(position);
        auto* sphere = object->AddComponent<engine::SphereCollider>();
        // The small radius still counts: a target touches a shape when its centre lies within 0.1
        // of it, so the positions below leave more room than that.
        sphere->SetRadius(0.1f);
        return sphere;
    }
    static std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
        std::vector<std::string> names;
        for (engine::Collider* collider : colliders) names.push_back(collider->gameObject().name());
        // Sorting makes the comparison independent of the order in which the physics query reports
        // its hits.
        std::sort(names.begin(), names.end());
        return names;
    }

    int triggerMask = engine::LayerMask::GetMask("Trigger");
};

TEST_F(PhysicsHelpersTest, OverlapBoxIgnoresTheCentreOffsetAndTheScale) {
    engine::GameObject* checker = engine::GameObject::Create("Checker");
    checker->transform().SetLocalScale({3, 3, 3});
    auto* box = checker->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 1, 0});
    box->SetSize({1, 1, 1});
    // The unscaled box around the object spans -0.5 to 0.5 in height, so this target at 0.3 lies
    // inside.
    Target("AtOrigin", {0, 0.3f, 0});
    Target("InsideOffsetBox", {0, 1.2f, 0});  // only inside if the offset or the scale applied

    // The second target reaches down to 1.1, above the box. Applying the offset would span 0.5 to
    // 1.5, and applying the scale -1.5 to 1.5; both would take in its centre at 1.2.
    EXPECT_EQ(Names(ExtensionFunctions::OverlapBox(*box, triggerMask)), std::vector<std::string>{"AtOrigin"});
}

TEST_F(PhysicsHelpersTest, OverlapBoxTurnsWithTheObject) {
    engine::GameObject* checker = engine::GameObject::Create("Checker");
    checker->transform().SetRotation(
        engine::math::YawRotation(90));  // the long local x axis now lies along world z
    auto* box = checker->AddComponent<engine::BoxCollider>();
    // The box reaches 2 units either way along its length but 0.2 across. After the turn a target
    // 1.5 along z is inside and one 1.5 along x is well outside; without the turn the results
    // would swap.
    box->SetSize({4, 0.4f, 0.4f});
    Target("AlongZ", {0, 0, 1.5f});
    Target("AlongX", {1.5f, 0, 0});

    std::vector<engine::Collider*> results;
    // This overload fills the caller's vector and returns the number of hits.
    EXPECT_EQ(ExtensionFunctions::OverlapBox(*box, results, triggerMask), 1);
    EXPECT_EQ(Names(results), std::vector<std::string>{"AlongZ"});
}

TEST_F(PhysicsHelpersTest, OverlapBoxTriggerChoiceIsPassedOn) {
    engine::GameObject* checker = engine::GameObject::Create("Checker");
    auto* box = checker->AddComponent<engine::BoxCollider>();
    Target("Solid", {0.2f, 0, 0});
    Target("Volume", {-0.2f, 0, 0})->SetIsTrigger(true);

    // Without a trigger argument both kinds of collider are found; passing Ignore drops the one
    // marked as a trigger.
    EXPECT_EQ(Names(ExtensionFunctions::OverlapBox(*box, triggerMask)),
              (std::vector<std::string>{"Solid", "Volume"}));
    EXPECT_EQ(
        Names(ExtensionFunctions::OverlapBox(*box, triggerMask, engine::QueryTriggerInteraction::Ignore)),
        std::vector<std::string>{"Solid"});
}

TEST_F(PhysicsHelpersTest, OverlapSphereUsesTheRadiusAtTheObjectPosition) {
    engine::GameObject* checker = engine::GameObject::Create("Checker");
    checker->transform().SetLocalScale({3, 3, 3});
    auto* sphere = checker->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(1);
    sphere->SetCenter({2, 0, 0});
    Target("Near", {0.8f, 0, 0});
    Target("AtOffset", {2, 0, 0});

    // A radius of 1 about the object's position takes in the target at 0.8 and misses the one at
    // 2, whose near side is at 1.9. Using the centre offset would find AtOffset and miss Near, and
    // a radius scaled to 3 would find both.
    EXPECT_EQ(Names(ExtensionFunctions::OverlapSphere(*sphere, triggerMask)),
              std::vector<std::string>{"Near"});
}

TEST_F(PhysicsHelpersTest, TeleportPassesThroughWallsAndLeavesTheControllerEnabled) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // The wall fills x from 2.25 to 2.75, squarely between the start at 0 and the goal at 5, so a
    // swept move could not get through.
    wall->transform().SetPosition({2.5f, 1, 0});
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 4, 4});
    engine::GameObject* body = engine::GameObject::Create("Player");
    body->transform().SetPosition({0, 1, 0});
    auto* controller = body->AddComponent<engine::CharacterController>();

    ExtensionFunctions::Teleport(*controller, {5, 1, 0});
    EXPECT_EQ(body->transform().position(), Vector3(5, 1, 0));
    // The flag and the presence in the physics world are checked separately, since a controller
    // could read as enabled and still be absent from the world.
    EXPECT_TRUE(controller->enabled());
    EXPECT_TRUE(controller->isInWorld());
    // The same way back as a move is stopped by the wall.
    controller->Move({-5, 0, 0});
    // An unhindered move would end at x = 0. Staying beyond the wall's middle shows that the wall
    // blocks the way, and that the controller collides again after the teleport.
    EXPECT_GT(body->transform().position().x, 2.5f);
}

TEST_F(PhysicsHelpersTest, ColliderCenterIsTheMiddleOfItsWorldBounds) {
    engine::GameObject* object = engine::GameObject::Create("Crate");
    object->transform().SetPosition({2, 0, 0});
    object->transform().SetLocalScale({2, 2, 2});
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 1, 0});
    // The local centre (0, 1, 0) is doubled by the scale and added to the position (2, 0, 0),
    // giving (2, 2, 0). Here the offset and the scale do count, unlike in the overlap helpers
    // above.
    const Vector3 center = ColliderTools::GetColliderCenter(*box);
    EXPECT_NEAR(center.x, 2, 1e-4);
    EXPECT_NEAR(center.y, 2, 1e-4);
    EXPECT_NEAR(center.z, 0, 1e-4);
}

TEST_F(PhysicsHelpersTest, SetLayerRecursivelyByNameLooksTheLayerUp) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* child = engine::GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    // Called on the root but checked on the child, so changing the root alone would not pass.
    ExtensionFunctions::SetLayerRecursively(*root, "Ground");
    EXPECT_EQ(child->layer(), engine::LayerMask::NameToLayer("Ground"));

    ExtensionFunctions::SetLayerRecursively(*root, "NoSuchLayer");
    // An unknown name is logged and leaves the earlier layer in place, so a typing mistake cannot
    // move the objects to another layer.
    EXPECT_EQ(child->layer(), engine::LayerMask::NameToLayer("Ground"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no physics layer is named \"NoSuchLayer\""));
}

}  // namespace
