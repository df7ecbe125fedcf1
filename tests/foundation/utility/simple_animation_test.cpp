/*
 * Drives SimpleAnimation frame by frame and checks the pose, the timer and the playing state it
 * leaves on an object. Most tests call Make, which builds a cube whose pose is easy to compute by
 * hand, then step frames of known length and compare x with the curve. The others build their own
 * objects to cover parents, world space, absolute curves and a missing target. Settings are made
 * before the first frame, because play-on-start takes effect when frames are stepped.
 */
#include "foundation/utility/simple_animation.h"

#include <gtest/gtest.h>

#include "engine/core/curve.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::SimpleAnimation;
using engine::AnimationCurve;
using engine::Vector3;
using veyran::testing::RuntimeTest;

constexpr float kQuarter = 0.25f;  // exact in binary, so four frames make exactly one 1 s pass

// A cube at (1, 2, 3) animated by its own component: x rises by 10 and the scale y doubles over a
// pass of one second.
class SimpleAnimationTest : public RuntimeTest {
protected:
    // Builds a fresh cube and points the cube member at it. A second call in one test leaves the
    // earlier cube and its animation running, but X() then reads the new one.
    SimpleAnimation* Make(bool loop) {
        cube = engine::GameObject::Create("Cube");
        cube->transform().SetLocalPosition({1, 2, 3});
        auto* animation = cube->AddComponent<SimpleAnimation>();
        animation->SetObject(cube);
        animation->SetPlayOnStart(true);
        animation->SetLoop(loop);
        // Position curves are added to the starting position: halfway through the pass the x curve
        // gives 5, so x is 1 + 5 = 6, while the constant 0 curves leave y and z alone.
        animation->SetPositionCurves(AnimationCurve::Linear(0, 0, 1, 10), AnimationCurve::Constant(0, 1, 0),
                                     AnimationCurve::Constant(0, 1, 0));
        // Scale curves multiply the starting scale, so their neutral value is 1 and not 0.
        animation->SetScaleCurves(AnimationCurve::Constant(0, 1, 1), AnimationCurve::Linear(0, 1, 1, 2),
                                  AnimationCurve::Constant(0, 1, 1));
        return animation;
    }
    float X() const { return cube->transform().localPosition().x; }

    engine::GameObject* cube = nullptr;
};

TEST_F(SimpleAnimationTest, LoopingPassEndingExactlyOnOneCarriesOnFromZero) {
    SimpleAnimation* animation = Make(true);
    // Three quarters of the pass give an offset of 7.5; the next frame lands exactly on the end.
    StepFrames(3, kQuarter);
    EXPECT_FLOAT_EQ(X(), 1 + 7.5f);
    StepFrames(1, kQuarter);
    // A looping pass that reaches exactly 1 wraps to 0 and shows the start pose in that same
    // frame, so the end pose at x = 11 is not seen.
    EXPECT_FLOAT_EQ(animation->timer(), 0);
    EXPECT_FLOAT_EQ(X(), 1);
    EXPECT_TRUE(animation->playing());
    StepFrames(1, kQuarter);
    EXPECT_FLOAT_EQ(X(), 1 + 2.5f);
}

TEST_F(SimpleAnimationTest, PassEndsOnItsLastFrameHoldingTheEndPoseAndMayHideTheObject) {
    SimpleAnimation* animation = Make(false);
    animation->SetDisableObjectAtEnd(true);
    StepFrames(49);  // fifty 0.02 s frames add up to just under 1 s, and still end the pass
    EXPECT_TRUE(animation->playing());
    StepFrames(1);
    EXPECT_FALSE(animation->playing());
    // The timer is set to exactly 1 at the end, so the end pose is exact although the summed frame
    // times fall slightly short.
    EXPECT_FLOAT_EQ(animation->timer(), 1);
    EXPECT_FLOAT_EQ(X(), 11);
    EXPECT_FLOAT_EQ(cube->transform().localScale().y, 2);
    EXPECT_FALSE(cube->activeSelf());

    animation->Play();  // plays again from the end, so it ends at once and shows the object
    EXPECT_TRUE(cube->activeSelf());
}

TEST_F(SimpleAnimationTest, PassShorterThanAFrameShowsItsEndEveryFrame) {
    SimpleAnimation* looping = Make(true);
    // A default frame of 0.02 s covers this length twice. The looping timer is then held at 1
    // instead of wrapping to 0, otherwise the object would seem stuck in its start pose.
    looping->SetLength(0.01f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(looping->timer(), 1);
    EXPECT_FLOAT_EQ(X(), 11);
    StepFrames(2);
    EXPECT_TRUE(looping->playing());
    EXPECT_FLOAT_EQ(looping->timer(), 1);

    // Without looping the same short pass shows its end pose once and stops.
    SimpleAnimation* once = Make(false);
    once->SetLength(0.01f);
    StepFrames(1);
    EXPECT_FALSE(once->playing());
    EXPECT_FLOAT_EQ(X(), 11);
}

struct ClockCase {
    const char* name;
    bool unscaled;
    float timeScale;
    // Follows from 1 + 10 * elapsed time on the chosen clock: at half speed 0.5 real seconds are
    // 0.25 game seconds, which gives 1 + 2.5 = 3.5.
    float expectedX;  // after 0.5 real seconds
};
using veyran::testing::PrintTo;

class SimpleAnimationClockTest : public SimpleAnimationTest,
                                 public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SimpleAnimationClockTest, AdvancesByItsOwnClock) {
    const ClockCase& c = GetParam();
    SimpleAnimation* animation = Make(false);
    animation->SetUnscaledTime(c.unscaled);
    engine::Time::SetTimeScale(c.timeScale);
    // Two quarter-second frames of real time; the time scale changes only what the game clock
    // makes of them.
    StepFrames(2, kQuarter);
    EXPECT_FLOAT_EQ(X(), c.expectedX);
    // Half a pass at most has gone by, and a frozen clock holds the animation without ending it.
    EXPECT_TRUE(animation->playing());
}

INSTANTIATE_TEST_SUITE_P(Clocks, SimpleAnimationClockTest,
                         ::testing::Values(ClockCase{"GameTime", false, 1, 6},
                                           ClockCase{"GameTimeHalved", false, 0.5f, 3.5f},
                                           ClockCase{"GameTimeFrozen", false, 0, 1},
                                           ClockCase{"RealTimeWhileFrozen", true, 0, 6}),
                         veyran::testing::CaseName());

TEST_F(SimpleAnimationTest, StopKeepsThePoseAndOnlyDisablingRestoresTheBasePose) {
    SimpleAnimation* animation = Make(false);
    animation->SetUseOnEnable(true);
    StepFrames(2, kQuarter);
    animation->Stop();
    // An extra frame after Stop shows that the pose stays at x = 6 and is neither advanced nor put
    // back.
    StepFrames(1, kQuarter);
    EXPECT_FLOAT_EQ(X(), 6);
    EXPECT_FLOAT_EQ(animation->timer(), 0);

    animation->Play();
    StepFrames(1, kQuarter);
    // Play begins at time 0 from the base x of 1, not from the 6 where Stop left the cube: 1 + 2.5
    // = 3.5. Offsets therefore do not pile up over repeated plays.
    EXPECT_FLOAT_EQ(X(), 3.5f);
    animation->SetEnabled(false);
    EXPECT_FALSE(animation->playing());
    EXPECT_FLOAT_EQ(animation->timer(), 0);
    EXPECT_EQ(cube->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(cube->transform().localScale(), Vector3(1, 1, 1));

    // Enabling again takes the pose afresh (moved meanwhile) and plays from it.
    cube->transform().SetLocalPosition({5, 0, 0});
    animation->SetEnabled(true);
    // Enabling starts the pass at once, before any frame has run.
    EXPECT_TRUE(animation->playing());
    StepFrames(1, kQuarter);
    EXPECT_FLOAT_EQ(X(), 5 + 2.5f);
}

// No curves are set, so the component's own neutral ones apply: 0 for position and rotation, 1 for
// scale. With relative mode off these are the final values, not offsets, and so they wipe out the
// child's position, rotation and scale.
TEST_F(SimpleAnimationTest, AbsoluteCurvesOfNeutralValuesPutTheObjectAtTheOriginOfItsSpace) {
    auto* parent = engine::GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    auto* child = engine::GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    child->transform().SetLocalPosition({1, 1, 1});
    child->transform().SetLocalEulerAngles({0, 45, 0});
    child->transform().SetLocalScale({3, 3, 3});
    for (engine::Space space : {engine::Space::Self, engine::Space::World}) {
        auto* animation = child->AddComponent<SimpleAnimation>();
        animation->SetObject(child);
        animation->SetRelative(false);
        animation->SetSpace(space);
        StepFrames(1);
        animation->SampleTime(0.5f);
        // The position is read in the space that was animated. With the parent at x = 10, the
        // world origin is local x = -10, so the two spaces need different local positions.
        Vector3 position = space == engine::Space::World ? child->transform().position()
                                                         : child->transform().localPosition();
        EXPECT_EQ(position, Vector3(0, 0, 0));
        EXPECT_NEAR(glm::angle(child->transform().localRotation()), 0, 1e-4);
        EXPECT_EQ(child->transform().localScale(), Vector3(1, 1, 1));
        // Removes this pass's component so that it cannot write to the child while the next space
        // is tested.
        engine::Destroy(animation);
    }
}

TEST_F(SimpleAnimationTest, WorldSpaceOffsetsTheWorldPoseUnderAMovedParent) {
    auto* parent = engine::GameObject::Create("Parent");
    parent->transform().SetPosition({0, 5, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    cube = engine::GameObject::Create("Cube");
    // With false the local values are kept as they are, so the cube takes on the parent's turn and
    // offset.
    cube->transform().SetParent(&parent->transform(), false);
    cube->transform().SetLocalPosition({0, 0, 1});  // world (1, 5, 0), facing +x
    auto* animation = cube->AddComponent<SimpleAnimation>();
    animation->SetObject(cube);
    animation->SetSpace(engine::Space::World);
    animation->SetPositionCurves(AnimationCurve::Linear(0, 0, 1, 10), AnimationCurve::Constant(0, 1, 0),
                                 AnimationCurve::Constant(0, 1, 0));
    animation->SetRotationCurves(AnimationCurve::Constant(0, 1, 0), AnimationCurve::Constant(0, 1, 90),
                                 AnimationCurve::Constant(0, 1, 0));
    StepFrames(1);
    // The end of the pass adds 10 along world x, giving 1 + 10 = 11. Added in the parent's turned
    // space, the same offset would run along world -z and leave x at 1.
    animation->SampleTime(1);
    Vector3 world = cube->transform().position();
    // Tolerances are needed because the pose goes through the parent's rotation and back, which
    // rounds.
    EXPECT_NEAR(world.x, 11, 1e-4);
    EXPECT_NEAR(world.y, 5, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);
    Vector3 forward = cube->transform().forward();  // turned a further 90 degrees: facing -z
    EXPECT_NEAR(forward.x, 0, 1e-4);
    EXPECT_NEAR(forward.z, -1, 1e-4);
}

TEST_F(SimpleAnimationTest, NonPositiveLengthIsReportedAndEndsEachPassAtOnce) {
    for (float length : {0.0f, -1.0f}) {
        SimpleAnimation* animation = Make(false);
        animation->SetLength(length);
        // With no elapsed time and a length of 0, the progress would be 0 / 0, which is not a
        // number and would spread into the pose.
        engine::Time::SetTimeScale(0);  // 0 / 0 must not reach the timer either
        StepFrames(1);
        EXPECT_FALSE(animation->playing()) << length;
        // The end pose is still applied, so a bad length acts like an instant pass and not like a
        // skipped one.
        EXPECT_FLOAT_EQ(X(), 11) << length;
        engine::Time::SetTimeScale(1);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the length 0 is not positive"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the length -1 is not positive"));
}

TEST_F(SimpleAnimationTest, CurveWithoutKeysIsReportedAndLeavesItsAxisAlone) {
    SimpleAnimation* animation = Make(false);
    animation->SetScaleCurves(AnimationCurve(), AnimationCurve::Linear(0, 1, 1, 2), AnimationCurve());
    StepFrames(2, kQuarter);
    // At half time the y curve gives 1.5. The two empty curves count as the neutral 1; read as 0
    // they would flatten the cube.
    EXPECT_EQ(cube->transform().localScale(), Vector3(1, 1.5f, 1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the curve _xScale has no keys; it is read as 1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "_zScale"));
}

TEST_F(SimpleAnimationTest, WithoutAnObjectItReportsOnceAndDoesNothing) {
    auto* host = engine::GameObject::Create("Host");
    auto* animation = host->AddComponent<SimpleAnimation>();
    animation->SetPlayOnStart(true);
    StepFrames(3);
    animation->Play();
    animation->SampleTime(0.5f);
    EXPECT_FALSE(animation->playing());
    // Starting, Play and SampleTime all need the object, yet the error is logged once per
    // component and not once per attempt or frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no object to animate"), 1);
}

}  // namespace
