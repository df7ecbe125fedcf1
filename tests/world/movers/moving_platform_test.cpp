#include "world/movers/moving_platform.h"

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::RuntimeTest;

// Turns and moves its object at each fixed step while set; added before the platform, so the
// platform measures the move of the same step.
class Mover : public engine::Component {
public:
    Vector3 displacement{0, 0, 0};
    float yawStep = 0;  // degrees per fixed step

private:
    void FixedUpdate() override {
        transform().SetPosition(transform().position() + displacement);
        transform().SetRotation(engine::math::YawRotation(yawStep) * transform().rotation());
    }
};

class MovingPlatformTest : public RuntimeTest {
protected:
    MovingPlatform* Make(Mover*& mover, float startYaw = 0) {
        engine::GameObject* object = engine::GameObject::Create("Platform");
        object->transform().SetRotation(engine::math::YawRotation(startYaw));
        mover = object->AddComponent<Mover>();
        return object->AddComponent<MovingPlatform>();
    }
};

TEST_F(MovingPlatformTest, ReportsNoMotionDuringItsFirstTenthOfASecond) {
    Mover* mover = nullptr;
    MovingPlatform* platform = Make(mover);
    mover->displacement = {0.5f, 0, 0};
    mover->yawStep = 10;
    StepFrames(5);  // 0.1 s, though five steps of 0.02 s add up to a little less
    EXPECT_EQ(platform->velocity(), Vector3(0, 0, 0));
    EXPECT_EQ(platform->angularVelocity(), Vector3(0, 0, 0));
    StepFrames(1);
    EXPECT_NEAR(platform->velocity().x, 0.5f, 1e-4f);  // metres per step, not per second
    EXPECT_NEAR(platform->angularVelocity().y, -10.0f, 1e-3f);
}

TEST_F(MovingPlatformTest, ATurnFrom359To1ReadsMinusTwoDegrees) {
    Mover* mover = nullptr;
    MovingPlatform* platform = Make(mover, 357);
    mover->yawStep = 2;
    StepFrames(6);  // settled; the yaw is now past 0 again
    StepFrames(1);
    EXPECT_NEAR(platform->angularVelocity().y, -2.0f, 1e-3f);

    // Exactly across the wrap.
    mover->yawStep = 0;
    StepFrames(1);
    mover->transform().SetRotation(engine::math::YawRotation(359));
    StepFrames(1);
    mover->yawStep = 2;
    StepFrames(1);
    EXPECT_NEAR(platform->angularVelocity().y, -2.0f, 1e-3f);
    EXPECT_NEAR(platform->previousRotation().y, 1.0f, 1e-3f);
}

}  // namespace
