/*
 * Steps the older player camera through its rig and checks the pose it asks for at take-over,
 * under the stick, after a recentre and behind an obstacle. The fixture builds hero, input and
 * camera behaviour, but each test adds the behaviour to the rig itself, since taking over is part
 * of what is tested. Values written to the character's axes and buttons take effect on the next
 * stepped frame.
 */
#include "player/camera/cam_behav_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/transform.h"
#include "foundation/utility/global_references.h"
#include "legacy_rig_world.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "progression/application_config_data.h"
#include "support/allocation_counter.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Positions here come out of smoothing and chains of turns: a millimetre is close enough.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    camera_test::ExpectNear(actual, expected, tolerance);
}

// A hero facing +x whose older rig has the older player camera, with input the tests write.
class OlderPlayerCameraTest : public veyran::testing::RuntimeTest {
protected:
    static constexpr Vector2 kSensitivity{100, 50};

    void SetUp() override {
        camera_test::UseDesktopInput();
        // The callback hands the input behaviour to the rig helper and keeps the character set, so
        // that tests can write its axes directly.
        r = camera_test::MakeLegacyRig(world(), "Jory", [this](engine::GameObject& object) {
            object.transform().SetRotation(engine::math::YawRotation(90));
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            return std::vector<ActorBehaviour*>{sets.input};
        });
        orbit = engine::GameObject::Create("Orbit")->AddComponent<CamBehav_Player>();
        orbit->SetCameraSensitivity(kSensitivity);
        StepFrames(1);  // the action sets start
    }
    const Actor_Camera::CameraState& State() const { return r.rig->currentCameraState(); }

    camera_test::LegacyRig r;
    CamBehav_Player* orbit = nullptr;
    InputSystem_Character* character = nullptr;
};

TEST_F(OlderPlayerCameraTest, TakingOverFromNothingItCutsBehindTheCharacterAtRest) {
    r.rig->AddCameraBehaviour(orbit);
    // Read before a frame is stepped: taking over alone sets the far distance and the heading,
    // whose 90 degrees are the hero's own.
    EXPECT_FLOAT_EQ(r.rig->currentDistance(), Actor_Camera::kPlayerSnapDistance);
    ExpectNear(orbit->targetRotation(), {11, 90, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(r.rig->currentDistance(), 5) << "pulled in at once from far out, not eased";
    ExpectNear(State().yawPosition, {0, 1.5f, 0});
    ExpectNear(State().pitchPosition, {0, 0.5f, 0});
    ExpectNear(State().rollPosition, {0, 0, -5});
    EXPECT_FLOAT_EQ(State().fieldOfView, 60);
    EXPECT_TRUE(State().raycastBlocking);
    EXPECT_TRUE(State().raycastBlockingSmoothing);
    // Facing +x and looking 11 degrees down, the camera stands 5 m toward -x and above.
    const Vector3 camera = r.holder->transform().position();
    EXPECT_LT(camera.x, -4.5f);
    EXPECT_GT(camera.y, 2);
}

TEST_F(OlderPlayerCameraTest, TakingOverFromABlendingShotItCarriesOnFromTheCamerasView) {
    auto* shot = engine::GameObject::Create("Shot")->AddComponent<CamBehav_Static>();
    const camera_test::Markers markers = camera_test::MakeMarkers("Shot", {0, 0, 0});
    markers.yaw->transform().SetLocalRotation(engine::math::Euler(0, 200, 0));
    markers.roll->transform().SetLocalPosition({0, 0, -9});
    camera_test::Frame(*shot, markers);
    r.rig->AddCameraBehaviour(orbit);
    r.rig->AddCameraBehaviour(shot);
    StepFrames(2);

    r.rig->RemoveCameraBehaviour(shot);
    // Current and target both take the view on screen, so nothing swings back to the hero's 90
    // degrees.
    EXPECT_NEAR(orbit->currentRotation().y, 200, 0.05f) << "the game camera's heading";
    EXPECT_NEAR(orbit->targetRotation().y, 200, 0.05f);
    StepFrames(1);
    // One step closes 0.02 * 8 = 0.16 of the 4 m between -9 and -5, which gives -8.36.
    EXPECT_NEAR(State().rollPosition.z, -9 + 4 * kFrame * 8, 1e-3f) << "eased to its place at rate 8";
}

TEST_F(OlderPlayerCameraTest, TheStickTurnsByStepTimeAndARecentreHoldsItOffForAThirdOfASecond) {
    r.rig->AddCameraBehaviour(orbit);
    character->joystickCameraAxis.SetAxisRaw({0.5f, 0});
    StepFrames(1);
    // Half stick for one 0.02 s step at 100 degrees a second adds 1 degree: 90 becomes 91.
    EXPECT_NEAR(orbit->targetRotation().y, 90 + 0.5f * kFrame * kSensitivity.x, 1e-3f);
    character->joystickCameraAxis.SetAxisRaw({0, -1});
    // At 50 degrees a second, 4 s would add 200 degrees to the 11 it starts from, so the pitch
    // must run into its limit.
    StepSeconds(4);
    EXPECT_NEAR(orbit->targetRotation().x, 85, 1e-3f) << "within 85 degrees";

    character->joystickCameraAxis.SetAxisRaw({1, 0});
    character->recenterCamera.UpdateButton(true);
    StepFrames(1);
    character->recenterCamera.UpdateButton(false);
    // The recentre wins over the stick, which is pushed fully sideways in the same frame.
    ExpectNear(orbit->targetRotation(), {11, 90, 0}, 1e-3f);
    EXPECT_FALSE(orbit->CanUpdateCamera());
    StepSeconds(0.3f);
    EXPECT_NEAR(orbit->targetRotation().y, 90, 1e-3f);
    StepSeconds(0.1f);
    EXPECT_GT(orbit->targetRotation().y, 90);
}

TEST_F(OlderPlayerCameraTest, AFrameWithItsObstacleCastAllocatesNothing) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    wall->transform().SetPosition({-3, 2, 0});
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 4, 4});
    r.rig->AddCameraBehaviour(orbit);
    character->joystickCameraAxis.SetAxisRaw({0.5f, 0});
    // The half stick turns the view 1 degree a frame. After all 15 frames the line to the camera
    // crosses the wall's plane about 0.8 m off centre, well within its 2 m half width, so the
    // obstacle cast keeps hitting.
    StepFrames(10);
    ASSERT_LT(r.rig->currentDistance(), 4) << "the wall pulls the camera in";
    // Counting starts after ten frames, so that what is allocated by the setup and by first use is
    // left out.
    veyran::testing::AllocationCounter counter;
    StepFrames(5);
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
