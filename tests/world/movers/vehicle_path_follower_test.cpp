#include "world/movers/vehicle_path_follower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "world/movers/chase_world.h"
#include "world/movers/path_object.h"

namespace {

using engine::Vector3;
constexpr float kDegrees = engine::math::kRad2Deg;

// Drives a path distance at a steady speed at each fixed step, as a chase runner's speed would.
class Driver : public engine::Component {
public:
    PathObject* pathObject = nullptr;
    float speed = 0;  // m/s

private:
    void FixedUpdate() override { pathObject->MoveAlongPath(speed * engine::Time::fixedDeltaTime()); }
};

// A vehicle with probes a metre before and behind its centre and a visual body that is solid on the
// "Ground" layer (the probes must not take it for the ground).
class VehiclePathFollowerTest : public veyran::testing::ChaseWorld {
protected:
    void Make(engine::PathComponent* path, float start, float speed) {
        vehicle = engine::GameObject::Create("Truck");
        pathObject = vehicle->AddComponent<PathObject>();
        pathObject->SetPath(path);
        pathObject->SetPathDistance(start);
        driver = vehicle->AddComponent<Driver>();
        driver->pathObject = pathObject;
        driver->speed = speed;
        engine::GameObject* front = Marker("Front probe", {0, 0, 1});
        engine::GameObject* back = Marker("Back probe", {0, 0, -1});
        front->transform().SetParent(&vehicle->transform(), false);
        back->transform().SetParent(&vehicle->transform(), false);
        body = Marker("Truck body", {0, 0, 0});
        body->transform().SetParent(&vehicle->transform(), false);
        body->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        body->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 3});
        follower = vehicle->AddComponent<VehiclePathFollower>();
        follower->SetPathObject(pathObject);
        follower->SetProbes(front, back);
        follower->SetMesh(body);
    }
    float Pitch() const {  // nose up positive
        const Vector3 forward = vehicle->transform().forward();
        return std::asin(forward.y) * kDegrees;
    }
    float Roll() const {  // about its forward axis, as a positive turn about that axis reads
        return std::asin(vehicle->transform().right().y) * kDegrees;
    }

    engine::GameObject* vehicle = nullptr;
    engine::GameObject* body = nullptr;
    PathObject* pathObject = nullptr;
    Driver* driver = nullptr;
    VehiclePathFollower* follower = nullptr;
};

TEST_F(VehiclePathFollowerTest, OnLevelGroundItSitsOnTheGroundUnpitchedWithItsBodyLaggingBehind) {
    Make(MakeStraightPath("Road", 200), 10, 10);
    StepFrames(5);
    EXPECT_EQ(body->transform().parent(), nullptr);  // let loose at start
    EXPECT_NEAR(vehicle->transform().position().y, 0, 1e-3f);
    EXPECT_NEAR(vehicle->transform().position().z, pathObject->distanceOnPath(), 1e-3f);
    EXPECT_NEAR(Pitch(), 0, 0.01f);
    EXPECT_NEAR(Roll(), 0, 0.01f);
    const float lag = vehicle->transform().position().z - body->transform().position().z;
    EXPECT_GT(lag, 0.05f);

    driver->speed = 0;
    StepSeconds(1);
    EXPECT_NEAR(body->transform().position().z, vehicle->transform().position().z, 1e-3f);
}

TEST_F(VehiclePathFollowerTest, OnARampItPitchesWithTheGroundBetweenItsProbes) {
    engine::GameObject* ramp = Marker("Ramp", {0, 0, 100});
    ramp->transform().SetRotation(engine::math::Euler(-10, 0, 0));  // rising along +z
    ramp->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    ramp->AddComponent<engine::BoxCollider>()->SetSize({20, 0.2f, 100});
    Make(MakeStraightPath("Road", 200), 110, 0);
    StepFrames(3);
    EXPECT_NEAR(Pitch(), 10, 0.05f);
    // On the ramp's surface, half way between the probes' ground points.
    EXPECT_NEAR(vehicle->transform().position().y,
                0.1f / std::cos(10 / kDegrees) + 10 * std::tan(10 / kDegrees), 0.02f);
}

TEST_F(VehiclePathFollowerTest, RollsInProportionToItsTurnRateEachWayAndNotAcrossNorth) {
    // Round a circle of 20 m at 10 m/s, a quarter turn right and then a quarter turn left, with a
    // vertex every centimetre so each step's turn is even. It sets out 5 degrees west of north, so its
    // yaw crosses 0 in its first few steps.
    constexpr float kRadius = 20, kSpacing = 0.01f;
    const int quarter = static_cast<int>(kRadius * 1.5708f / kSpacing);
    std::vector<Vector3> vertices{{0, 0, 0}};
    float heading = -5 / kDegrees;
    for (int i = 0; i < 2 * quarter; ++i) {
        heading += (i < quarter ? 1.0f : -1.0f) * kSpacing / kRadius;
        vertices.push_back(vertices.back() + kSpacing * Vector3(std::sin(heading), 0, std::cos(heading)));
    }
    // A step of 0.03 s: at 0.02 s a whole turn of yaw read as a turn rate happens to roll it by whole
    // turns, which would hide a wrap taken the long way round.
    constexpr float kStep = 0.03f;
    engine::Time::SetFixedDeltaTime(kStep);
    Make(MakePath("Bends", vertices), 0, 10);
    const float expected = 0.1f * (10 / kRadius) * kDegrees;  // 0.1 x the turn rate in degrees per second
    float worst = 0;
    for (int i = 0; i < 10; ++i) {
        StepFrames(1, kStep);
        worst = std::max(worst, std::fabs(Roll()));
    }
    EXPECT_LT(worst, expected * 1.2f);  // no spin through the yaw's wrap, nor from its first step
    StepSeconds(0.5f, kStep);
    EXPECT_NEAR(Roll(), expected, expected * 0.1f);
    pathObject->SetPathDistance(kRadius * 1.5708f + 10);  // into the left-hand bend
    StepFrames(2, kStep);
    EXPECT_NEAR(Roll(), -expected, expected * 0.1f);
}

TEST_F(VehiclePathFollowerTest, TheBodyGoesWithTheVehicle) {
    Make(MakeStraightPath("Road", 50), 0, 0);
    StepFrames(2);
    engine::Ref<engine::GameObject> handle = body;
    engine::Destroy(vehicle);
    StepFrames(2);
    EXPECT_FALSE(handle);
}

TEST_F(VehiclePathFollowerTest, AVehicleWithoutProbesOrPathSaysSoOnceAndStays) {
    engine::GameObject* bare = Marker("Bare truck", {3, 0, 3});
    bare->AddComponent<VehiclePathFollower>();
    StepFrames(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "VehiclePathFollower on \"Bare truck\": it needs"), 1);
    EXPECT_EQ(bare->transform().position(), Vector3(3, 0, 3));
}

}  // namespace
