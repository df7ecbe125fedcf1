/*
 * Checks a component that scales an object from its starting size to a target along a curve,
 * driven by game time over a duration. Make builds the object at scale 1 with a target of 3 on x;
 * tests then step frames and read the x scale back, which needs the pointer that Make fills in.
 */
#include "foundation/utility/scale_object.h"

#include <gtest/gtest.h>

#include "engine/core/curve.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::RuntimeTest;

class ScaleObjectTest : public RuntimeTest {
protected:
    ScaleObject* Make(bool onStart) {
        balloon = engine::GameObject::Create("Balloon");
        balloon->transform().SetLocalScale({1, 1, 1});
        auto* scale = balloon->AddComponent<ScaleObject>();
        scale->SetScaleOnStart(onStart);
        scale->SetTargetScale({3, 5, 1});
        // This line from 0 to 1 returns its input, so x is 1 + 2 * timer: 0.25 of 2 seconds gives
        // timer 0.125 and x 1.25.
        scale->SetScaleCurve(engine::AnimationCurve::Linear(0, 0, 1, 1));
        return scale;
    }
    float X() const { return balloon->transform().localScale().x; }
    engine::GameObject* balloon = nullptr;
};

TEST_F(ScaleObjectTest, GrowsAlongItsCurveAndStopsOnceItsTimerPassesNinetyNineHundredths) {
    ScaleObject* scale = Make(true);
    scale->SetScaleDuration(2);
    StepFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(X(), 1.25f);
    StepFrames(6, 0.25f);  // timer 0.875
    EXPECT_FLOAT_EQ(X(), 2.75f);
    StepFrames(1, 0.25f);
    EXPECT_EQ(balloon->transform().localScale(), Vector3(3, 5, 1));

    balloon->transform().SetLocalScale({1, 1, 1});
    scale->StartScaling();  // once per component: it never runs again
    StepFrames(4, 0.25f);
    EXPECT_EQ(X(), 1);
}

TEST_F(ScaleObjectTest, LastWriteIsAtTheFirstTimerAtOrAboveNinetyNineHundredths) {
    Make(true)->SetScaleDuration(1);
    StepFrames(3, 0.33f);  // timer 0.99: the last step that writes
    float last = X();
    EXPECT_NEAR(last, 1 + 2 * 0.99f, 1e-4);
    StepFrames(3, 0.33f);
    EXPECT_EQ(X(), last);
}

TEST_F(ScaleObjectTest, WaitsForStartScalingWhenNotScalingOnStartAndFreezesWithGameTime) {
    ScaleObject* scale = Make(false);
    StepFrames(10, 0.25f);
    EXPECT_EQ(X(), 1);
    scale->StartScaling();
    engine::Time::SetTimeScale(0);
    StepFrames(2, 0.25f);
    EXPECT_EQ(X(), 1);
    engine::Time::SetTimeScale(1);
    // No duration is set in this test; reaching the midpoint 2 after half a second relies on a
    // default of one second.
    StepFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(X(), 2);
}

TEST_F(ScaleObjectTest, NonPositiveDurationIsReportedAndScalesAtOnce) {
    ScaleObject* scale = Make(true);
    scale->SetScaleDuration(0);
    // Game time is stopped, so reaching the target shows that this path does not wait for the
    // timer.
    engine::Time::SetTimeScale(0);
    StepFrames(2);
    EXPECT_EQ(balloon->transform().localScale(), Vector3(3, 5, 1));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the duration 0 is not positive"), 1);
}

}  // namespace
