#include "world/movers/chase_box_obstacle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "world/movers/chase_world.h"

namespace {

using engine::Vector3;

// A box knocked 10 m along +x over one second, bouncing up to 2 m above a 0.5 m offset, spinning a
// quarter turn. The box is solid ground itself, which the ground probe must see past.
class ChaseBoxObstacleTest : public veyran::testing::ChaseWorld {
protected:
    ChaseBoxObstacle* Make(float length) {
        engine::GameObject* root = Marker("Obstacle", {0, 0, 0}, 90);
        box = engine::GameObject::Create("Box");
        box->transform().SetParent(&root->transform(), false);
        box->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        box->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
        auto* obstacle = root->AddComponent<ChaseBoxObstacle>();
        obstacle->SetBoxObject(box);
        obstacle->SetCurves(engine::AnimationCurve::Linear(0, 0, 1, 1),
                            engine::AnimationCurve::Linear(0, 0, 1, 1));
        obstacle->SetBounce(2, 0.5f);
        obstacle->SetAnimationLength(length);
        obstacle->SetLateralDistance(10);
        obstacle->SetSpinAmount(90);
        obstacle->SetDestroyTime(3);
        return obstacle;
    }
    float Spin() const {  // degrees about the box's x axis, nose down positive
        const Vector3 forward = box->transform().localRotation() * engine::math::Forward();
        return std::atan2(-forward.y, forward.z) * engine::math::kRad2Deg;
    }

    engine::GameObject* box = nullptr;
};

TEST_F(ChaseBoxObstacleTest, SlidesBouncesAndSpinsOverItsAnimationOnTheGroundBelow) {
    ChaseBoxObstacle* obstacle = Make(1);
    StepFrames(26);  // the frame placing the box read the timer before its own step: t = 0.5
    EXPECT_NEAR(obstacle->animationTimer(), 0.52f, 1e-4f);
    const Vector3 at = box->transform().position();
    EXPECT_NEAR(at.x, 5, 0.01f);  // along the obstacle's forward, +x
    EXPECT_NEAR(at.z, 0, 0.01f);
    EXPECT_NEAR(at.y, 0.5f * 2 + 0.5f, 0.01f);  // on the floor, not on itself
    EXPECT_NEAR(Spin(), 90 * 0.52f, 0.1f);      // with the new timer

    StepSeconds(1);
    EXPECT_EQ(obstacle->animationTimer(), 1);
    EXPECT_NEAR(box->transform().position().x, 10, 0.01f);
    EXPECT_NEAR(box->transform().position().y, 2.5f, 0.01f);
    EXPECT_NEAR(Spin(), 90, 0.1f);

    obstacle->ResetAnim();
    StepFrames(1);
    EXPECT_NEAR(box->transform().position().x, 0, 0.01f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.01f);
}

TEST_F(ChaseBoxObstacleTest, DestroysItselfItsSetTimeAfterItStarts) {
    engine::Ref<ChaseBoxObstacle> obstacle = Make(1);
    engine::Ref<engine::GameObject> boxHandle = box;
    StepSeconds(2.9f);
    EXPECT_TRUE(obstacle);
    StepSeconds(0.2f);
    EXPECT_FALSE(obstacle);
    EXPECT_FALSE(boxHandle);  // a child of the obstacle
}

TEST_F(ChaseBoxObstacleTest, AnAnimationWithNoLengthSaysSoAndJumpsToItsEnd) {
    ChaseBoxObstacle* obstacle = Make(0);
    StepFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "an animation length of 0 seconds is not positive"), 1);
    EXPECT_EQ(obstacle->animationTimer(), 1);
    EXPECT_NEAR(box->transform().position().x, 10, 0.01f);
    EXPECT_FALSE(std::isnan(box->transform().position().y));
}

}  // namespace
