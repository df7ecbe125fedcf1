/*
 * Tests a box that triggers spots as they come inside it, and the spots that raise a copy of an
 * obstacle in answer. The constructor builds the watcher with its box and controller, and MakeSpot
 * adds spots on the watched layer. Tests move the watcher over the spots, step time, and read each
 * spot's flags and the height of its copy. Reset goes through the controller, which keeps the list
 * of spots it has triggered.
 */
#include "world/movers/morvane_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "world/movers/chase_world.h"
#include "world/movers/morvane_trigger_object.h"

namespace {

using engine::Vector3;
using ::testing::ElementsAre;

// A 10 m box that watches the "Trigger" layer, and obstacle spots along +z that rise 2 m over a
// second when it comes over them.
class MorvaneControllerTest : public veyran::testing::ChaseWorld {
protected:
    MorvaneControllerTest() {
        // The prefab builds nothing, as the tests look only at a copy's identity, parent and
        // height.
        obstacle = engine::Assets::Create<engine::Prefab>("Rock", [](engine::GameObject&) {});
        watcher = Marker("Villain", {0, 0, 0});
        auto* box = watcher->AddComponent<engine::BoxCollider>();
        // The box reaches 5 m each way from the watcher. At the origin it covers a spot at z = 3
        // but not one at 30; moved to z = 28 it covers 23 to 33.
        box->SetSize({10, 10, 10});
        box->SetIsTrigger(true);
        controller = watcher->AddComponent<MorvaneController>();
        controller->SetCollider(box);
        // The controller takes a mask of layers, while SetLayer on a spot takes a layer's index;
        // the two are not interchangeable.
        controller->SetTriggerLayer(engine::LayerMask::GetMask("Trigger"));
    }

    MorvaneTriggerObject* MakeSpot(const std::string& name, float z, float raiseTime = 1) {
        engine::GameObject* spot = Marker(name, {0, 0, z});
        spot->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        auto* collider = spot->AddComponent<engine::BoxCollider>();
        collider->SetSize({1, 1, 1});
        collider->SetIsTrigger(true);
        // The copy hangs under this separate marker 2 m down, so the raise of 2 m ends at y = 0
        // while the spot's own collider stays put.
        engine::GameObject* rising = Marker(name + " Rising", {0, -2, z});
        auto* trigger = spot->AddComponent<MorvaneTriggerObject>();
        trigger->SetObstacle(obstacle);
        trigger->SetSpawnLocation(rising);
        trigger->SetRaise({0, 2, 0}, raiseTime, engine::AnimationCurve::Linear(0, 0, 1, 1));
        return trigger;
    }
    static float Height(const MorvaneTriggerObject* spot) {
        // A height no spot can reach stands for having no copy, so a comparison fails plainly
        // instead of following a null pointer.
        return spot->obstacleCopy() ? spot->obstacleCopy()->transform().position().y : -100;
    }

    engine::Prefab* obstacle = nullptr;
    engine::GameObject* watcher = nullptr;
    MorvaneController* controller = nullptr;
};

TEST_F(MorvaneControllerTest, RaisesEverySpotThatComesInsideItsBoxOnce) {
    MorvaneTriggerObject* near = MakeSpot("Near", 3);
    MorvaneTriggerObject* far = MakeSpot("Far", 30);
    StepFrames(1);
    EXPECT_TRUE(near->triggered());
    EXPECT_FALSE(far->triggered());
    ASSERT_NE(near->obstacleCopy(), nullptr);
    EXPECT_EQ(near->obstacleCopy()->transform().parent()->gameObject().name(), "Near Rising");
    const engine::GameObject* firstCopy = near->obstacleCopy();

    StepSeconds(0.5f);
    // The curve is linear, so half the time gives half the rise, -1 m. A frame moves the copy 0.04
    // m, and the tolerance allows for one frame either way.
    EXPECT_NEAR(Height(near), -2 + 2 * 0.5f, 0.05f);
    EXPECT_TRUE(near->raising());
    StepSeconds(0.6f);
    EXPECT_NEAR(Height(near), 0, 1e-4f);
    EXPECT_FALSE(near->raising());
    EXPECT_EQ(near->obstacleCopy(), firstCopy);  // inside all along, made once

    watcher->transform().SetPosition({0, 0, 28});
    StepFrames(1);
    EXPECT_TRUE(far->triggered());
    EXPECT_THAT(controller->objectsTriggered(), ElementsAre(near, far));
}

TEST_F(MorvaneControllerTest, AResetLowersEveryRaisedSpotAndEachRisesAgainWhenBackInside) {
    MorvaneTriggerObject* near = MakeSpot("Near", 3);
    MorvaneTriggerObject* far = MakeSpot("Far", 30);
    StepSeconds(1.1f);
    watcher->transform().SetPosition({0, 0, 28});
    StepSeconds(0.3f);  // the far one half way up
    // A Ref turns false once its object is destroyed, which is how the check below sees that the
    // old copy has gone.
    engine::Ref<engine::GameObject> nearCopy = near->obstacleCopy();

    controller->Reset();
    EXPECT_FALSE(near->triggered());
    EXPECT_FALSE(far->raising());
    StepFrames(1);  // the far spot is still inside: it starts again from the bottom
    EXPECT_FALSE(nearCopy);
    EXPECT_FALSE(near->triggered());
    EXPECT_EQ(near->obstacleCopy(), nullptr);
    EXPECT_TRUE(far->triggered());
    // One frame's rise from the bottom, -1.96 m; the tight tolerance rules out carrying on from
    // the height it had before the reset.
    EXPECT_NEAR(Height(far), -2 + 2 * 0.02f, 0.01f);
    // The far spot has been triggered twice by now but is listed once.
    EXPECT_THAT(controller->objectsTriggered(), ElementsAre(near, far));  // the list stays

    watcher->transform().SetPosition({0, 0, 0});
    StepSeconds(1.1f);
    EXPECT_TRUE(near->triggered());
    EXPECT_NEAR(Height(near), 0, 1e-4f);
}

TEST_F(MorvaneControllerTest, ASpotWithNoRaiseTimeRisesAtOnce) {
    MorvaneTriggerObject* spot = MakeSpot("Sudden", 3, 0);
    StepFrames(1);
    EXPECT_NEAR(Height(spot), 0, 1e-4f);
    EXPECT_FALSE(spot->raising());
}

TEST(MorvaneControllerAuthoring, AControllerWithoutItsBoxSaysSoOnce) {
    // The capture comes before the runtime, so it is already listening when the controller is
    // made. Five frames are stepped to show that the error is not repeated each frame.
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::GameObject::Create("Villain")->AddComponent<MorvaneController>();
    runtime.StepFrames(5, 0.02f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "MorvaneController on \"Villain\": no box collider"), 1);
}

}  // namespace
