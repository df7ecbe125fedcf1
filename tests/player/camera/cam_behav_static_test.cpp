/*
 * Checks camera shots whose pose comes from a set of marker objects, first the plain static shot
 * and then the variants that move those markers to suit the actor. The fixture places the markers
 * 10 m along +x, away from the rig at the origin, so the pivot's x in the rig's state tells how
 * far a blend has come. A shot is built, added to the rig and stepped; the state then shows what
 * the shot made of its markers. The variants also write to the markers, so their tests look at
 * both markers and state.
 */
#include "player/camera/cam_behav_static.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/transform.h"
#include "legacy_rig_world.h"
#include "player/camera/cam_behav_pivot_around.h"
#include "player/camera/cam_behav_position_follow.h"
#include "player/camera/cam_behav_rail_grind.h"
#include "player/camera/cam_behav_reverse_pivot.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using Priority = CameraBehaviour::CameraPriority;

// Positions here come out of smoothing and chains of turns: a millimetre is close enough.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    camera_test::ExpectNear(actual, expected, tolerance);
}

// The rig at rest at the origin with a 60 degree state, and a shot 10 m along +x whose yaw marker
// is turned 90 degrees and whose field of view is 30.
class StaticShotTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        r = camera_test::MakeLegacyRig(world(), "Jory");
        markers = camera_test::MakeMarkers("Shot", {10, 0, 0});
        markers.yaw->transform().SetLocalRotation(engine::math::YawRotation(90));
    }
    // Builds a shot of any kind on the shared markers. Smoothing is always set explicitly, so a
    // test says whether it wants a blend or a cut.
    template <class Kind = CamBehav_Static>
    Kind* Shot(bool smooth, float seconds = 1) {
        auto* shot = engine::GameObject::Create("Shot")->AddComponent<Kind>();
        camera_test::Frame(*shot, markers);
        shot->SetFov(30);
        shot->SetSmoothTransition(smooth);
        shot->SetTransitionTime(seconds);
        return shot;
    }
    const Actor_Camera::CameraState& State() const { return r.rig->currentCameraState(); }
    float StateYaw() const { return engine::math::EulerAngles(State().yawRotation).y; }

    camera_test::LegacyRig r;
    camera_test::Markers markers;
};

TEST_F(StaticShotTest, ASmoothShotBlendsPositionRotationAndFovFromThePreviousPoseAlongItsCurve) {
    CamBehav_Static* shot = Shot(true);
    EXPECT_EQ(shot->GetCameraPriority(), Priority::TriggerZone) << "the default priority";
    r.rig->AddCameraBehaviour(shot);
    StepSeconds(0.3f);
    // 0.09 * 2.4 = 0.216, so the pivot has come 2.16 m, the yaw 19.44 degrees and the field of
    // view is down to 53.52.
    const float t = 0.3f * 0.3f * (3 - 2 * 0.3f);  // the ease-in-out curve at 0.3
    EXPECT_NEAR(State().pivotPosition.x, 10 * t, 2e-3f);
    EXPECT_NEAR(StateYaw(), 90 * t, 0.05f) << "the spherical blend of a pure yaw turn";
    EXPECT_NEAR(State().fieldOfView, 60 + (30 - 60) * t, 2e-3f);
    // Half a second in all. The curve is symmetric and gives 0.5 at 0.5, hence 5 m and a state
    // field of view of 45.
    StepSeconds(0.2f);
    EXPECT_NEAR(State().pivotPosition.x, 5, 2e-3f) << "halfway at half time";
    EXPECT_NEAR(r.camera->fieldOfView(), 45 + 2.5f, 2e-3f);
    StepSeconds(0.5f);
    EXPECT_NEAR(shot->smoothingTimer(), 1, 1e-5f);
    ExpectNear(r.holder->transform().position(), {5, 1.5f, 0});  // 5 m behind the yaw marker turned to +x
    EXPECT_FALSE(State().raycastBlocking);
}

// One row is one first step of 0.02 s. With the linear curve the fraction is the step over the
// duration: 0.02 / 1 = 0.02 and 0.02 / 0.5 = 0.04. The cut row also has a duration of 1 s, which
// must not matter while smoothing is off.
struct TransitionCase {
    const char* name;
    bool smooth;
    float seconds;
    bool linear;
    float fractionAfterOneStep;  // of the way to the markers
};

class StaticTransitionTest : public StaticShotTest, public testing::WithParamInterface<TransitionCase> {};

TEST_P(StaticTransitionTest, TheFirstStepGoesThisFarTowardTheMarkers) {
    const TransitionCase& c = GetParam();
    CamBehav_Static* shot = Shot(c.smooth, c.seconds);
    // On the default ease-in-out curve the first step would cover just 0.02 * 0.02 * 2.96, about
    // 0.0012 of the way, too little to tell durations apart clearly.
    if (c.linear) shot->SetTransitionCurve(engine::AnimationCurve::Linear(0, 0, 1, 1));
    r.rig->AddCameraBehaviour(shot);
    StepFrames(1);
    EXPECT_NEAR(State().pivotPosition.x, 10 * c.fractionAfterOneStep, 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaticTransitionTest,
                         testing::Values(TransitionCase{"Cut", false, 1, false, 1},
                                         TransitionCase{"OneSecondLinear", true, 1, true, 0.02f},
                                         TransitionCase{"HalfSecondLinear", true, 0.5f, true, 0.04f},
                                         // A blend of no length must not divide by zero: it is a cut.
                                         TransitionCase{"NoLength", true, 0, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticShotTest, MovingAMarkerMovesTheShotAndTheObstacleFlagsFollowTheSetting) {
    CamBehav_Static* shot = Shot(false);
    // One setting drives both obstacle flags of the state, the blocking and its smoothing.
    shot->SetRaycastBlocking(true);
    r.rig->AddCameraBehaviour(shot);
    StepFrames(1);
    EXPECT_TRUE(State().raycastBlocking);
    EXPECT_TRUE(State().raycastBlockingSmoothing);
    // The markers are read on every step, not just at take-over, so a marker moved after the cut
    // shows in the next frame.
    markers.pivot->transform().SetPosition({10, 0, 4});
    StepFrames(1);
    ExpectNear(State().pivotPosition, {10, 0, 4});
}

TEST_F(StaticShotTest, AShotWithoutItsMarkersLeavesTheCameraWhereItIsAndSaysSoOnce) {
    Actor_Camera::CameraState before;
    // Three different non-zero values, so that a state left alone can be told from one that was
    // reset.
    before.pivotPosition = {1, 2, 3};
    r.rig->SetCameraState(before);
    auto* shot = engine::GameObject::Create("Bare")->AddComponent<CamBehav_Static>();
    r.rig->AddCameraBehaviour(shot);
    // Three frames with missing markers still add up to a single error: the message is not
    // repeated per frame.
    StepFrames(3);
    ExpectNear(State().pivotPosition, {1, 2, 3});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(StaticShotTest, ARailGrindShotIsTheStaticShot) {
    auto* shot = Shot<CamBehav_RailGrind>(false);
    r.rig->AddCameraBehaviour(shot);
    StepFrames(1);
    ExpectNear(State().pivotPosition, {10, 0, 0});
    EXPECT_FLOAT_EQ(State().fieldOfView, 30);
}

// ---- the variants that move their markers --------------------------------------------------------

TEST_F(StaticShotTest, APositionFollowShotJumpsToTheActorThenTrailsHim) {
    r.object->transform().SetPosition({2, 0, 0});
    auto* shot = Shot<CamBehav_PositionFollow>(false);
    r.rig->AddCameraBehaviour(shot);
    // The marker leaves the fixture's x = 10 for the actor on take-over, before any frame is
    // stepped.
    ExpectNear(markers.pivot->transform().position(), {2, 0, 0});
    StepFrames(1);
    ExpectNear(State().pivotPosition, {2, 0, 0});

    r.object->transform().SetPosition({4, 0, 0});
    StepFrames(1);
    const float x = markers.pivot->transform().position().x;
    EXPECT_GT(x, 2);
    EXPECT_LT(x, 4) << "damped, not a jump";
    // The state is filled from the marker before the marker is moved on, so it trails by one step:
    // it still holds 2 while the marker is already past it.
    EXPECT_NEAR(State().pivotPosition.x, 2, 1e-4f) << "the next step picks the marker up";
    StepSeconds(1);
    EXPECT_NEAR(State().pivotPosition.x, 4, 1e-3f);
}

TEST_F(StaticShotTest, APivotShotLooksFromTheActorTowardItsPivotAndStandsBackWithLateralFollow) {
    // The actor stands 3 m toward -z of the pivot, 1 m lower.
    markers.pivot->transform().SetPosition({0, 1, 3});
    r.object->transform().SetPosition({0, 0, 0});
    auto* shot = Shot<CamBehav_PivotAround>(false);
    shot->SetLateralFollow(true);
    shot->SetDistanceFromPlayer(2);
    r.rig->AddCameraBehaviour(shot);
    EXPECT_NEAR(markers.pivot->transform().position().y, 0, 1e-4f) << "at the actor's height";
    // The raw heading is compared here, unwrapped: from the pivot at z = 3 to the actor at z = 0
    // is 180, and turning round makes 360. The marker's yaw is compared through DeltaAngle below,
    // where 360 and 0 are the same.
    EXPECT_NEAR(shot->currentHeading(), 180 + 180, 1e-3f)
        << "heading from the pivot to the actor, turned round";
    StepFrames(2);
    EXPECT_NEAR(engine::math::DeltaAngle(0, markers.yaw->transform().eulerAngles().y), 0, 0.05f)
        << "looking toward +z";
    // With the pivot brought down to the actor's height, the distance between them is exactly 3 m;
    // the 2 m set above come on top.
    EXPECT_NEAR(markers.roll->transform().localPosition().z, -(3 + 2), 1e-3f);
    EXPECT_NEAR(markers.roll->transform().position().z, 3 - 5, 1e-3f)
        << "2 m behind the actor, seen from the pivot";
}

TEST_F(StaticShotTest, AReversePivotShotStandsAtItsPivotAndTurnsToTheActor) {
    markers.pivot->transform().SetPosition({0, 4, 0});
    markers.yaw->transform().SetLocalRotation(engine::math::Euler(20, 0, 0));  // tilted down, kept
    r.object->transform().SetPosition({5, 1, 0});
    auto* shot = Shot<CamBehav_ReversePivot>(false);
    r.rig->AddCameraBehaviour(shot);
    StepFrames(1);
    const Vector3 euler = markers.yaw->transform().eulerAngles();
    EXPECT_NEAR(euler.y, 90, 0.05f) << "toward +x, straight at the actor";
    EXPECT_NEAR(euler.x, 20, 0.05f);
    // The pivot drops from 4 to the actor's height of 1 within the first frame, so at take-over
    // the height is not damped; it is for the later move to 3.
    EXPECT_NEAR(markers.pivot->transform().position().y, 1, 1e-4f);
    r.object->transform().SetPosition({5, 3, 0});
    StepSeconds(1);
    EXPECT_NEAR(markers.pivot->transform().position().y, 3, 1e-3f) << "the height follows, damped";
}

TEST_F(StaticShotTest, AVariantWhoseActorIsGoneKeepsItsMarkers) {
    auto* shot = Shot<CamBehav_PositionFollow>(false);
    r.rig->AddCameraBehaviour(shot);
    StepFrames(1);
    engine::Destroy(r.object);
    StepFrames(1);
    EXPECT_EQ(shot->parentActor(), nullptr);
    // The origin is where the marker jumped to at take-over, from x = 10, because the actor stood
    // there. Losing the actor must neither move it nor log an error.
    ExpectNear(markers.pivot->transform().position(), {0, 0, 0});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
