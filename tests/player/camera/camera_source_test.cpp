/*
 * Drives camera requests through fades and endings, with a test fixture that advances game time
 * frame by frame. A fade moves a request's weight along a curve, taking its first step inside the
 * transition call and the others as frames pass. Each test therefore reads the weight right after
 * a call, steps time, and reads it again. The later tests add one request to the rigs of one or
 * two players and watch it leave their lists, either through a finished fade-out or because its
 * owner let go of the shared pointer.
 */
#include "player/camera/camera_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/curve.h"
#include "engine/runtime/time.h"
#include "player/camera/camera_rig_world.h"
#include "support/event_recorder.h"

namespace {

using camera_test::CameraRigWorld;
using camera_test::PlayerRig;
using engine::AnimationCurve;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The weight given here is where a later fade starts from. Position, rotation and field of view
// are the same for each request, so the tests differ only in weight and timing.
std::shared_ptr<CameraSource> Request(float weight,
                                      CameraPriorityLevel level = CameraPriorityLevel::CameraZone,
                                      const char* tag = "CameraZone") {
    return CameraSource::Create(level, {0, 0, 0}, engine::math::Identity(), 60, weight, false, tag);
}

class CameraSourceTest : public CameraRigWorld {
protected:
    // Fades read the frame's game time: one frame first, so a fade started now sees a frame delta.
    void SetUp() override { StepFrames(1); }

    // With this curve and a length of 1 s, weight equals elapsed seconds, so expectations can be
    // written in multiples of kFrame. The eased curve below serves where the shape of the curve
    // itself must show.
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
};

// ---- fades ---------------------------------------------------------------------------------------

TEST_F(CameraSourceTest, TransitionInStepsInsideTheCallAndRunsOnlyTheRestOfTheWay) {
    auto fromZero = Request(0);
    fromZero->TransitionIn(1, ease);
    EXPECT_FLOAT_EQ(fromZero->weight, ease.Evaluate(kFrame)) << "the first step runs inside the call";

    // Starting at 0.4 on a linear 1 s fade leaves 0.6 s. The step inside the call plus 0.56 s must
    // stay below that, which holds while a frame is shorter than 0.04 s; the further 0.06 s then
    // passes the end.
    auto partly = Request(0.4f);
    partly->TransitionIn(1, linear);
    StepSeconds(0.56f);
    EXPECT_LT(partly->weight, 1);
    EXPECT_TRUE(partly->fadingIn());
    StepSeconds(0.06f);
    EXPECT_FLOAT_EQ(partly->weight, 1) << "0.6 s of game time, not 1 s";
    EXPECT_FALSE(partly->fadingIn());
}

TEST_F(CameraSourceTest, TransitionOutReadsTheCurveDownwardThenDestroysTheRequestInEveryRig) {
    PlayerRig one = MakePlayer("One"), two = MakePlayer("Two");
    auto request = Request(1);
    one.rig->AddCameraSource(request);
    two.rig->AddCameraSource(request);
    // Attached before the fade starts, so the event cannot be raised unheard.
    veyran::testing::EventRecorder destroyed(request->destroyEvent());

    std::vector<float> weights;
    request->TransitionOut(0.1f, ease);
    weights.push_back(request->weight);
    // The cap of 20 samples ends the loop if the fade fails to destroy the request; the checks
    // below then report it.
    while (!request->destroyed() && weights.size() < 20) {
        StepFrames(1);
        weights.push_back(request->weight);
    }
    // A fade-out walks the curve from 1 back to 0. One frame into a 0.1 s fade it reads the curve
    // at 1 - kFrame / 0.1.
    EXPECT_FLOAT_EQ(weights.front(), ease.Evaluate(1 - kFrame / 0.1f));
    // Sorted when read from last to first means the weight does not rise over time; equal
    // neighbours still pass.
    EXPECT_TRUE(std::is_sorted(weights.rbegin(), weights.rend())) << "falling all the way";
    EXPECT_FLOAT_EQ(weights.back(), 0);
    EXPECT_EQ(destroyed.count(), 1u);
    // The test still holds its shared pointer here, so it is the destruction that empties the
    // lists, not the loss of an owner.
    EXPECT_THAT(one.rig->cameraSources(), IsEmpty());
    EXPECT_THAT(two.rig->cameraSources(), IsEmpty());
}

TEST_F(CameraSourceTest, ReversingAFadeGoesOnFromTheWeightReached) {
    auto request = Request(0);
    request->TransitionIn(1, linear);
    StepSeconds(0.3f);
    // The reversal starts from this weight. Its own first step takes one frame off, giving reached
    // - kFrame, and turning back adds that frame again, which is why the last check expects
    // reached.
    const float reached = request->weight;
    request->TransitionOut(1, linear);
    EXPECT_FALSE(request->fadingIn());
    EXPECT_NEAR(request->weight, reached - kFrame, 1e-5f);
    request->TransitionIn(1, linear);
    EXPECT_FALSE(request->fadingOut());
    EXPECT_NEAR(request->weight, reached, 1e-5f);
}

TEST_F(CameraSourceTest, ASecondTransitionInKeepsTheRunningFadesLength) {
    auto request = Request(0);
    request->TransitionIn(1, linear);
    request->TransitionIn(0.05f, linear);  // ignored: would finish within three frames
    StepFrames(5);
    // Six frames are one step inside the first call plus the five stepped here. The second call
    // adds no step of its own.
    EXPECT_NEAR(request->weight, 6 * kFrame, 1e-5f);
}

TEST_F(CameraSourceTest, FadesThatHaveNothingLeftEndInsideTheCall) {
    // A request already at its goal has no way left to go, so both fades end without a frame being
    // stepped. For the fade-out, ending also means the request is destroyed.
    auto full = Request(1);
    full->TransitionIn(1, linear);
    EXPECT_FLOAT_EQ(full->weight, 1);
    EXPECT_FALSE(full->fadingIn());

    auto empty = Request(0);
    empty->TransitionOut(1, linear);
    EXPECT_FLOAT_EQ(empty->weight, 0);
    EXPECT_TRUE(empty->destroyed());
    EXPECT_FALSE(empty->fadingOut());
}

TEST_F(CameraSourceTest, FadesHoldWhileGameTimeIsFrozen) {
    auto request = Request(0);
    request->TransitionIn(1, linear);
    // Taken after the step inside the call, so it is above zero. The last check expects one frame
    // more than this, which shows that the ten frozen frames are not made up later.
    const float before = request->weight;
    engine::Time::SetTimeScale(0);
    StepFrames(10);
    EXPECT_FLOAT_EQ(request->weight, before);
    engine::Time::SetTimeScale(1);
    StepFrames(1);
    EXPECT_NEAR(request->weight, before + kFrame, 1e-5f);
}

TEST_F(CameraSourceTest, ANonPositiveLengthIsLoggedAndSetsTheWeightAtOnce) {
    auto in = Request(0.3f);
    in->TransitionIn(0, linear);
    EXPECT_FLOAT_EQ(in->weight, 1);
    auto out = Request(0.3f);
    out->TransitionOut(-1, linear);
    EXPECT_TRUE(out->destroyed());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "a fade needs a positive length"), 2);
}

// ---- ending --------------------------------------------------------------------------------------

TEST_F(CameraSourceTest, DestroyRaisesItsEventOnceAndLetsARunningFadeFinish) {
    auto request = Request(0);
    veyran::testing::EventRecorder raised(request->destroyEvent());
    request->TransitionIn(0.1f, linear);
    request->Destroy();
    request->Destroy();
    EXPECT_EQ(raised.count(), 1u);
    // Twice the fade's length, so the fade has room to reach 1 although Destroy was called right
    // after it began.
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(request->weight, 1);
}

TEST_F(CameraSourceTest, ARequestWhoseOwnerLetsGoLeavesEveryRigAtOnce) {
    PlayerRig one = MakePlayer("One"), two = MakePlayer("Two");
    auto request = Request(1);
    one.rig->AddCameraSource(request);
    two.rig->AddCameraSource(request);
    // Drops the sole shared pointer. No frame is stepped before the checks, so a rig's list must
    // not keep a request alive.
    request.reset();
    EXPECT_THAT(one.rig->cameraSources(), IsEmpty());
    EXPECT_THAT(two.rig->cameraSources(), IsEmpty());
}

TEST_F(CameraSourceTest, AFadeOutFinishesAfterItsOwnerHasLetGo) {
    PlayerRig one = MakePlayer("One");
    auto request = Request(1);
    // Kept as a bare address for the comparison below, since the shared pointer is about to be
    // reset; it is not dereferenced.
    CameraSource* held = request.get();
    one.rig->AddCameraSource(request);
    // The fade must be running before the owner lets go. Without it the reset would take the
    // request out of the rig at once, as in the test above.
    request->TransitionOut(0.1f, linear);
    request.reset();
    EXPECT_THAT(one.rig->cameraSources(), ElementsAre(held)) << "the fade keeps it";
    StepSeconds(0.2f);
    EXPECT_THAT(one.rig->cameraSources(), IsEmpty());
}

}  // namespace
