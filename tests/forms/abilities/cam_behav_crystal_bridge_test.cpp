/*
 * Checks a chase camera and the aim of a stream against an older camera rig that runs beside the
 * complete hero. The fixture adds the rig while the hero is being built, switches him to the
 * crystal form and then hands the rig the chase camera. One test glides out of a jump and compares
 * the camera's pitch with the bridge's fall speed. The other takes the chase camera out, turns the
 * rig by hand and reads the stream's yaw.
 */
#include "forms/abilities/cam_behav_crystal_bridge.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_shoot.h"
#include "forms/abilities/crystal_world.h"
#include "player/camera/actor_camera.h"
#include "player/camera/legacy_rig_world.h"

namespace {

using engine::KeyCode;

// The crystal form with the older rig beside the shipped one, the bridge's chase camera in its stack.
class CamBehavCrystalBridgeTest : public crystal_test::CrystalWorld {
protected:
    CamBehavCrystalBridgeTest() {
        Block("Floor", 0, 0, 80, 80);
        veyran::content::HeroOptions options;
        // Runs inside BuildHero(), so `legacy` is filled by the time the chase camera is added.
        // MakeHero() of the base class makes its own options and could not pass this on.
        options.extra = [this](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            legacy = camera_test::AddLegacyRig(object, "Hero");
            behaviours.push_back(legacy.rig);
        };
        hero = veyran::content::BuildHero(options);
        StepFrames(5);
        ToGlasshorn();
        StepSeconds(0.5f);
        chase = engine::GameObject::Create("Chase")->AddComponent<CamBehav_CrystalBridge>();
        legacy.rig->AddCameraBehaviour(chase);
    }
    // The glide test ends with R still down.
    ~CamBehavCrystalBridgeTest() override { Release(KeyCode::R); }

    camera_test::LegacyRig legacy;
    CamBehav_CrystalBridge* chase = nullptr;
};

TEST_F(CamBehavCrystalBridgeTest, TheChaseCameraFollowsTheGliderAndPitchesDownAsHeSinks) {
    ASSERT_EQ(chase->GetCameraPriority(), CameraBehaviour::CameraPriority::Ability);
    StepFrames(2);
    ASSERT_TRUE(chase->hasPriority());
    hero.mover->Jump(8);
    StepFrames(5);
    Hold(KeyCode::R);
    StepSeconds(0.5f);  // level: the glide's curve is still 0
    const Actor_CrystalBridge* bridge = Ability<Actor_CrystalBridge>();
    ASSERT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    EXPECT_NEAR(chase->targetRotation().x, 20, 0.01f);
    const Actor_Camera::CameraState& state = legacy.rig->currentCameraState();
    EXPECT_NEAR(glm::distance(state.pivotPosition, Feet()), 0, 1.0f);  // smoothed, a step behind
    EXPECT_EQ(state.yawPosition, engine::Vector3(0, 1.5f, 0));
    EXPECT_EQ(state.rollPosition, engine::Vector3(0, 0, -5));
    EXPECT_EQ(state.fieldOfView, 60);
    EXPECT_TRUE(state.raycastBlocking);

    StepSeconds(0.9f);  // sinking now
    ASSERT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    ASSERT_LT(bridge->fallSpeed(), -0.1f);
    // The pitch grows by 3 degrees per unit of sinking speed: a fall speed of -2 gives 20 + 3 * 2
    // = 26.
    EXPECT_NEAR(chase->targetRotation().x, 20 + 3 * -bridge->fallSpeed(), 0.5f);
    EXPECT_GT(chase->currentRotation().x, 20);
}

// The stream aims along the older rig's holder: turned half right, it sweeps half right.
TEST_F(CamBehavCrystalBridgeTest, TheStreamAimsAlongTheCameraHolder) {
    // Taken out so that the state set by hand below is not replaced by the chase camera's.
    legacy.rig->RemoveCameraBehaviour(chase);
    Actor_Camera::CameraState turned;
    turned.yawRotation = engine::math::YawRotation(45);
    turned.pitchRotation = engine::math::Euler(30, 0, 0);  // looking down: the aim stays on the ground plane
    legacy.rig->SetCameraState(turned);
    StepFrames(1);
    Hold(KeyCode::Q);
    // Two frames, since the key press may reach the hero's behaviours only in the second.
    StepFrames(2);
    const Actor_CrystalShoot* shoot = Ability<Actor_CrystalShoot>();
    ASSERT_TRUE(shoot->shooting());
    EXPECT_NEAR(shoot->rotationSource()->rotation(), 45, 0.01f);
    Release(KeyCode::Q);
}

}  // namespace
