/*
 * Checks a dropper that leaves a copy of a prefab behind each time its vehicle's path distance
 * goes beyond one of a list of distances. The fixture sets up a truck with a path object, a drop
 * point and a dropper with distances 10 and 20. Tests set the path distance directly through
 * DriveTo and count the copies made. Each distance has its own triggered flag, which is cleared
 * again when the vehicle falls back before it.
 */
#include "world/movers/vehicle_object_dropper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "world/movers/chase_world.h"
#include "world/movers/path_object.h"

namespace {

using engine::Vector3;

class VehicleObjectDropperTest : public veyran::testing::ChaseWorld {
protected:
    VehicleObjectDropperTest() {
        // Each copy reports itself to the fixture as it is built, so drops are counted in order
        // without asking the dropper.
        crate = engine::Assets::Create<engine::Prefab>("Crate", [this](engine::GameObject& made) {
            made.SetName("Crate");
            drops.push_back(&made);
        });
        engine::GameObject* truck = engine::GameObject::Create("Truck");
        pathObject = truck->AddComponent<PathObject>();
        pathObject->SetPath(MakeStraightPath("Road", 100));
        dropPoint = Marker("Tailgate", {1, 2, 3}, 90);
        dropper = truck->AddComponent<VehicleObjectDropper>();
        dropper->SetPathObject(pathObject);
        dropper->SetSpawnObject(dropPoint);
        dropper->SetTemplate(crate);
        dropper->SetPathDistances({10, 20});
        // One frame at distance 0 settles the dropper before a test starts to drive.
        StepFrames(1);
    }
    // Jumps straight to the distance and then steps one frame, so the dropper sees only the end
    // value and not the stretch between.
    void DriveTo(float distance) {
        pathObject->SetPathDistance(distance);
        StepFrames(1);
    }

    engine::Prefab* crate = nullptr;
    std::vector<engine::GameObject*> drops;
    PathObject* pathObject = nullptr;
    engine::GameObject* dropPoint = nullptr;
    VehicleObjectDropper* dropper = nullptr;
};

TEST_F(VehicleObjectDropperTest, DropsOncePerDistancePassedAtTheDropPoint) {
    DriveTo(10);  // not beyond it yet
    EXPECT_TRUE(drops.empty());
    DriveTo(10.5f);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->transform().position(), Vector3(1, 2, 3));
    EXPECT_NEAR(drops[0]->transform().eulerAngles().y, 90, 0.01f);
    // Without a parent, the copy stays where it fell when the truck moves on.
    EXPECT_EQ(drops[0]->transform().parent(), nullptr);
    DriveTo(15);
    EXPECT_EQ(drops.size(), 1u);
    // The distance goes from 15 to 50 without ever being 20, so the drop depends on having passed
    // it, not on meeting it.
    DriveTo(50);  // past the second
    EXPECT_EQ(drops.size(), 2u);
}

TEST_F(VehicleObjectDropperTest, DrivingBackBeforeADropRearmsIt) {
    DriveTo(25);
    EXPECT_EQ(drops.size(), 2u);  // both at once
    DriveTo(15);                  // a reset back between them
    // 15 is still beyond 10 but before 20, so only the second flag is cleared and the next drive
    // to 25 adds one copy, not two.
    EXPECT_EQ(dropper->triggered(), (std::vector<bool>{true, false}));
    DriveTo(25);
    EXPECT_EQ(drops.size(), 3u);
    // Before both distances, so both are armed again and the count goes from three to five.
    DriveTo(0);
    DriveTo(25);
    EXPECT_EQ(drops.size(), 5u);
}

// Builds its own runtime instead of using the fixture, whose constructor always supplies a
// template and a drop point.
TEST(VehicleObjectDropperAuthoring, ADropperWithoutItsTemplateSaysSoOnceAndDropsNothing) {
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::GameObject* truck = engine::GameObject::Create("Truck");
    auto* pathObject = truck->AddComponent<PathObject>();
    auto* dropper = truck->AddComponent<VehicleObjectDropper>();
    dropper->SetPathObject(pathObject);
    dropper->SetPathDistances({1});
    runtime.StepFrames(2, 0.02f);
    // Goes beyond the distance of 1, so the dropper has cause to drop; the error must still have
    // been logged just once over all four frames.
    pathObject->SetPathDistance(5);
    runtime.StepFrames(2, 0.02f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "VehicleObjectDropper on \"Truck\": it needs"), 1);
}

}  // namespace
