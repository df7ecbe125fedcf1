/*
 * Checks the height that Bob gives an object, frame by frame, against a sine worked out by hand.
 * With a fixed step of 0.02 and speed 5 the phase grows by 0.1 a frame, and the distance of 0.5
 * scales the sine around the starting height of 2. Make must come before Y, which reads the object
 * that Make stores.
 */
#include "foundation/utility/bob.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::RuntimeTest;

class BobTest : public RuntimeTest {
protected:
    Bob* Make() {
        buoy = engine::GameObject::Create("Buoy");
        buoy->transform().SetLocalPosition({1, 2, 3});
        auto* bob = buoy->AddComponent<Bob>();
        bob->SetObj(buoy);
        bob->SetSpeed(5);
        bob->SetDistance(0.5f);
        return bob;
    }
    float Y() const { return buoy->transform().localPosition().y; }
    engine::GameObject* buoy = nullptr;
};

TEST_F(BobTest, PhaseGrowsByTheFixedStepPerFrameWhateverTheFrameLasts) {
    Make();
    StepFrames(1);  // starts and takes its first step at once: phase 0.02 * 5
    EXPECT_NEAR(Y(), 2 + std::sin(0.1f) * 0.5f, 1e-5);
    StepFrames(2, 0.1f);  // longer frames, the same phase per frame
    EXPECT_NEAR(Y(), 2 + std::sin(0.3f) * 0.5f, 1e-5);
    EXPECT_EQ(buoy->transform().localPosition().x, 1);

    engine::Time::SetTimeScale(0);
    StepFrames(3);
    // Three frames at scale 0 add nothing to the phase; the one at scale 2 below adds 0.2 and
    // takes it from 0.3 to 0.5.
    EXPECT_NEAR(Y(), 2 + std::sin(0.3f) * 0.5f, 1e-5);
    engine::Time::SetTimeScale(2);
    StepFrames(1);
    EXPECT_NEAR(Y(), 2 + std::sin(0.5f) * 0.5f, 1e-5);
}

TEST_F(BobTest, StopLeavesItAndStartRestartsFromWhereItIs) {
    Bob* bob = Make();
    StepFrames(5);
    bob->StopBob();
    float stopped = Y();
    StepFrames(5);
    EXPECT_EQ(Y(), stopped);

    bob->StartBob();  // phase 0 about the current position, first step at once
    EXPECT_NEAR(Y(), stopped + std::sin(0.1f) * 0.5f, 1e-5);
}

TEST_F(BobTest, DeactivationEndsTheBobForGood) {
    Make();
    StepFrames(2);
    // No frame passes between the two calls, so even a momentary deactivation has to end the
    // motion.
    buoy->SetActive(false);
    buoy->SetActive(true);
    float held = Y();
    StepFrames(5);
    EXPECT_EQ(Y(), held);
}

}  // namespace
