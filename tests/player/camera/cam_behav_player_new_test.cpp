/*
 * Exercises the orbit camera of the older rig, which poses a chain of markers that the rig then
 * follows. The first fixture registers the orbit with the rig both as the player's behaviour and
 * as an active one; tests write input, step frames and read the markers, the rig's state or the
 * orbit's angles. Input moves target angles, and the current angles and markers ease after them,
 * except on an explicit alignment. The second fixture adds super speed and its movement control to
 * check how the framing widens with speed. Both step one frame or more in SetUp, because the
 * action sets drop what is written before they start.
 */
#include "player/camera/cam_behav_player_new.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "legacy_rig_world.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "player/movement/character_world.h"
#include "progression/application_config_data.h"
#include "support/allocation_counter.h"
#include "support/runtime_fixture.h"
#include "ui/options/settings.h"

namespace {

using engine::Vector2;
using engine::Vector3;

float Pitch(const engine::GameObject* stage) {
    // Brings an Euler angle into the signed range, so that a look up read as 350 compares as -10.
    return engine::math::DeltaAngle(0, stage->transform().localEulerAngles().x);
}

// A hero whose older rig holds the orbit camera on its marker chain, with input the tests write.
class PlayerNewTest : public veyran::testing::RuntimeTest {
protected:
    static constexpr Vector2 kSensitivity{100, 50};

    void SetUp() override {
        camera_test::UseDesktopInput();
        r = camera_test::MakeLegacyRig(world(), "Jory", [this](engine::GameObject& object) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            return std::vector<ActorBehaviour*>{sets.input, object.AddComponent<Actor_Transformation>()};
        });
        markers = camera_test::MakeMarkers("Orbit", {0, 0, 0});
        orbit = engine::GameObject::Create("Orbit")->AddComponent<CamBehav_PlayerNew>();
        // The markers, priority, sensitivity and curve are set before the orbit is handed to the
        // rig, so its first frame already runs with the full setup.
        camera_test::Frame(*orbit, markers);
        orbit->SetPriority(CameraBehaviour::CameraPriority::CharacterController);
        orbit->SetSensitivity(kSensitivity);
        // A straight curve returns its input unchanged, which keeps the expected splits below
        // simple to compute.
        orbit->SetPitchHeightCurve(engine::AnimationCurve::Linear(0, 0, 1, 1));
        r.rig->SetPlayerBehaviour(orbit);
        r.rig->AddCameraBehaviour(orbit);
        StepFrames(1);  // the action sets start
    }
    void Press(Corvo::Common::Input::InputButton& button) {
        button.UpdateButton(true);
        StepFrames(1);
        button.UpdateButton(false);
    }

    camera_test::LegacyRig r;
    camera_test::Markers markers;
    CamBehav_PlayerNew* orbit = nullptr;
    InputSystem_Character* character = nullptr;
};

struct PitchSplitCase {
    const char* name;
    float pitch;        // degrees, positive looking down
    float orbitPitch;   // the pitch marker's
    float holderPitch;  // the holder marker's
};

class PlayerNewPitchSplitTest : public PlayerNewTest, public testing::WithParamInterface<PitchSplitCase> {};

TEST_P(PlayerNewPitchSplitTest, ALookUpIsSharedBetweenThePitchMarkerAndTheHolderAlongTheCurve) {
    const PitchSplitCase& c = GetParam();
    // The argument holds pitch in x and yaw in y. The angle is taken over in the call itself, but
    // the markers are posed in the next frame, hence the step before they are read.
    r.rig->AlignPlayerCamera({c.pitch, 30, 0});
    EXPECT_FLOAT_EQ(orbit->currentPitch(), c.pitch) << "aligned at once";
    StepFrames(1);
    EXPECT_NEAR(Pitch(markers.pitch), c.orbitPitch, 0.02f);
    EXPECT_NEAR(Pitch(markers.holder), c.holderPitch, 0.02f);
    EXPECT_NEAR(markers.yaw->transform().eulerAngles().y, 30, 0.02f);
}

// The expected values fit a share s of the look up divided by 40, held at 1. The pitch marker gets
// 1 - 0.667 * s of the angle and the holder 0.333 * s: at -20, s is 0.5, giving about -13.33 and
// -3.33; at -40 and beyond both get a third. Looking down leaves the holder level.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerNewPitchSplitTest,
    testing::Values(PitchSplitCase{"LookingDown", 30, 30, 0}, PitchSplitCase{"Level", 0, 0, 0},
                    // Halfway up the curve: a sixth of the look moves to the holder.
                    PitchSplitCase{"TwentyUp", -20, -20 * (1 - 0.667f * 0.5f), -20 * 0.333f * 0.5f},
                    PitchSplitCase{"FortyUp", -40, -40 * 0.333f, -40 * 0.333f},
                    PitchSplitCase{"SixtyUpHoldsTheCurvesEnd", -60, -60 * 0.333f, -60 * 0.333f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerNewTest, TheStickTurnsTheCameraWithinEightyDegreesOfPitch) {
    Settings::SetCameraSensitivity(4);
    character->joystickCameraAxis.SetAxisRaw({1, 0});
    StepFrames(1);
    // One frame of full stick: 100 * 0.02 = 2 degrees.
    EXPECT_NEAR(orbit->targetYaw(), kSensitivity.x * kFrame, 1e-3f);
    character->joystickCameraAxis.SetAxisRaw({0, -1});
    // Three seconds at 50 degrees per second would reach 150, so the limit is certain to be met.
    // With one frame's extra turn the target reads 80 + 1 = 81, and once the stick is released it
    // settles at 80.
    StepSeconds(3);
    // The fixed step clamps the target; the frame after it may add its own turn again.
    EXPECT_NEAR(orbit->targetPitch(), 80 + kSensitivity.y * kFrame, 1e-3f);
    EXPECT_FLOAT_EQ(orbit->timeSinceCameraMove(), 0);
    character->joystickCameraAxis.SetAxisRaw({0, 0});
    StepSeconds(1);
    EXPECT_NEAR(orbit->currentPitch(), 80, 0.05f);
    EXPECT_NEAR(Pitch(markers.pitch), 80, 0.05f);
}

TEST_F(PlayerNewTest, RecentringFacesAlongTheCharacterAndIgnoresTheStickForHalfASecond) {
    // Only the object is turned, so the orbit's yaw changes through the recentre and not through
    // this line.
    r.object->transform().SetRotation(engine::math::YawRotation(90));
    Press(character->recenterCamera);
    EXPECT_NEAR(orbit->targetYaw(), 90, 1e-3f);
    EXPECT_FLOAT_EQ(orbit->targetPitch(), 11);
    EXPECT_FALSE(orbit->CanMoveCamera());
    character->joystickCameraAxis.SetAxisRaw({1, 0});
    StepSeconds(0.4f);
    EXPECT_NEAR(orbit->targetYaw(), 90, 1e-3f) << "the stick does nothing yet";
    // Together with the 0.4 s before, this makes 0.6 s since the press, past the half second. The
    // stick was held all along and now turns the camera without a new push.
    StepSeconds(0.2f);
    EXPECT_TRUE(orbit->CanMoveCamera());
    EXPECT_GT(orbit->targetYaw(), 90);
}

TEST_F(PlayerNewTest, TheOrbitFollowsTheCharacterThroughTheStaticBlendAndEasesToItsRestFraming) {
    // Starts the roll marker 2 m inside its rest distance of 5 m. At rate 5 a frame covers 5 *
    // 0.02 = 0.1 of the gap, so the first step goes from -3 to -3.2.
    markers.roll->transform().SetLocalPosition({0, 0, -3});
    r.object->transform().SetPosition({4, 0, 0});
    StepFrames(1);
    EXPECT_NEAR(markers.roll->transform().localPosition().z, -3 - 2 * kFrame * 5, 1e-4f)
        << "back out at rate 5";
    StepSeconds(2);
    EXPECT_NEAR(r.rig->currentCameraState().pivotPosition.x, 4, 1e-3f);
    EXPECT_NEAR(r.holder->transform().position().x, 4, 1e-3f);
    EXPECT_NEAR(r.holder->transform().position().z, -5, 1e-2f);
    EXPECT_NEAR(r.rig->currentCameraState().fieldOfView, 60, 1e-3f);
}

TEST_F(PlayerNewTest, TakingTheCameraBackPutsThePivotOnTheCharacterAtOnce) {
    auto* zone = engine::GameObject::Create("Zone")->AddComponent<CamBehav_Static>();
    camera_test::Frame(*zone, camera_test::MakeMarkers("Zone", {20, 0, 0}));
    r.rig->AddCameraBehaviour(zone);
    // The character moves while the zone has the camera, so the orbit's pivot is out of date when
    // the zone is removed. One frame later it must already be at -6.
    r.object->transform().SetPosition({-6, 0, 0});
    StepFrames(2);
    r.rig->RemoveCameraBehaviour(zone);
    StepFrames(1);
    EXPECT_NEAR(markers.pivot->transform().position().x, -6, 1e-3f) << "no trailing in from where it was";
}

TEST_F(PlayerNewTest, AFrameOfTheOlderRigWithItsOrbitCameraAllocatesNothing) {
    character->joystickCameraAxis.SetAxisRaw({0.5f, 0.5f});
    r.rig->ShakeCamera(0.5f);
    // These frames run before counting starts, so allocations made on first use are not measured.
    // The held stick and the shake keep both kinds of work active in the counted frames.
    StepFrames(10);
    veyran::testing::AllocationCounter counter;
    StepFrames(5);
    EXPECT_EQ(counter.count(), 0);
}

// The speed form on a floor with its super speed and movement control, and the older rig's orbit.
class PlayerNewSpeedTest : public movement_test::CharacterWorld {
protected:
    void SetUp() override {
        camera_test::UseDesktopInput();
        Floor();
        // Made before the character, because the callback below frames the orbit with these
        // markers.
        markers = camera_test::MakeMarkers("Orbit", {0, 0, 0});
        hero = MakeCharacter({0, 0, 0}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            superSpeed = object.AddComponent<Actor_SuperSpeed>();
            control = object.AddComponent<Actor_ZipwingMovementControl>();
            older = camera_test::AddLegacyRig(object, "Hero Older");
            orbit = engine::GameObject::Create("Orbit")->AddComponent<CamBehav_PlayerNew>();
            camera_test::Frame(*orbit, markers);
            older.rig->SetCameraBehaviours({orbit});
            // The rig is placed after super speed and the movement control. The test below expects
            // the orbit to widen in the same frame in which the control gains speed.
            list.insert(list.end(), {sets.input, superSpeed, control, older.rig});
        });
        StepFrames(5);
    }
    // Ends the world here, while the members of the fixture still exist; they are destroyed only
    // after TearDown.
    void TearDown() override { runtime.reset(); }
    float RollZ() const { return markers.roll->transform().localPosition().z; }

    movement_test::Character hero;
    camera_test::LegacyRig older;
    camera_test::Markers markers;
    CamBehav_PlayerNew* orbit = nullptr;
    InputSystem_Character* character = nullptr;
    Actor_SuperSpeed* superSpeed = nullptr;
    Actor_ZipwingMovementControl* control = nullptr;
};

TEST_F(PlayerNewSpeedTest, AtSuperSpeedTheOrbitWidensAndPullsInThenEasesBackOut) {
    // Ability 1 held until super speed begins, standing: the orbit is still at rest.
    character->alienAbility1.UpdateButton(true);
    StepFrames(1);
    character->alienAbility1.UpdateButton(true);  // held on, past its down edge
    // The move axis is still zero, so reaching the tier alone must not change the framing. The
    // orbit reacts to the control's speed, which the next steps bring above 0.5.
    ASSERT_GT(
        StepUntil([&] { return superSpeed->superSpeedState() == Actor_SuperSpeed::SuperSpeedState::Tier1; },
                  30),
        0);
    ASSERT_NEAR(orbit->fov(), 60, 1e-3f);
    character->moveAxis.SetAxisRaw({0, 1});
    StepFrames(1);
    ASSERT_GT(control->superSpeedSpeed(), 0.5f);
    // Rate 20 covers 20 * 0.02 = 0.4 of the gap per frame, so the field of view goes from 60 to 64
    // and the roll marker from -5 to -4.
    EXPECT_NEAR(orbit->fov(), 60 + 10 * kFrame * 20, 1e-3f) << "toward 70 at rate 20";
    EXPECT_NEAR(RollZ(), -5 + 2.5f * kFrame * 20, 1e-3f) << "toward 2.5 m at rate 20";
    EXPECT_FLOAT_EQ(orbit->timeSinceCameraMove(), CamBehav_PlayerNew::kTimerCap) << "the drift stays on";
    StepSeconds(1);
    EXPECT_NEAR(orbit->fov(), 70, 1e-2f);
    EXPECT_NEAR(RollZ(), -2.5f, 1e-2f);

    character->alienAbility1.UpdateButton(false);  // let go: super speed ends
    character->moveAxis.SetAxisRaw({0, 0});
    // The easing back is measured from the frame in which the speed has dropped to 0.5 or less.
    // Each further frame closes a tenth of the gap: from 69 the next value would be 68.1.
    StepUntil([&] { return control->superSpeedSpeed() <= 0.5f; });
    const float fov = orbit->fov();
    StepFrames(1);
    EXPECT_NEAR(orbit->fov(), fov + (60 - fov) * kFrame * 5, 1e-3f) << "back at rate 5";
    StepSeconds(3);
    EXPECT_NEAR(orbit->fov(), 60, 1e-2f);
    EXPECT_NEAR(RollZ(), -5, 1e-2f);
}

}  // namespace
