/*
 * Lets a ball fall onto a box and records the collision events that ColliderEvents raises on the
 * ball, in the order they arrive. Each listener adds a line of the form "kind:other object" to one
 * list, so the test can check order and number together.
 */
#include "foundation/utility/collider_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class ColliderEventsTest : public veyran::testing::RuntimeTest {};

TEST_F(ColliderEventsTest, TheBodysCollisionsBeginContinueAndEndAsItsThreeEvents) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // The box is 1 high and centred at -0.5, which puts its top at y = 0. The ball's underside
    // starts at 0.5, so contact begins only during the simulation.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->transform().SetPosition({0, 1, 0});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<engine::Rigidbody>();
    auto* events = ball->AddComponent<ColliderEvents>();

    std::vector<std::string> heard;
    // Builds one listener per event kind. The listeners hold heard by reference, so the list has
    // to outlive every step that can raise an event.
    auto note = [&heard](const char* kind) {
        return [&heard, kind](const engine::Collision& c) {
            heard.push_back(std::string(kind) + ":" + (c.gameObject() ? c.gameObject()->name() : "?"));
        };
    };
    events->collisionEnterEvent().AddListener(note("Enter"));
    events->collisionStayEvent().AddListener(note("Stay"));
    events->collisionExitEvent().AddListener(note("Exit"));

    StepSeconds(1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "Enter:Ground");
    EXPECT_EQ(heard.back(), "Stay:Ground");
    // A second Enter would mean that contact was lost and found again, or reported twice.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Enter:Ground"), 1);

    ball->transform().SetPosition({0, 10, 0});  // lifted clear of the ground
    StepFrames(1);
    EXPECT_EQ(heard.back(), "Exit:Ground");
}

}  // namespace
