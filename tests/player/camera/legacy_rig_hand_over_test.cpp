// A player carrying both camera rigs: the request rig with its free-roam camera, and the older rig
// with its orbit behaviour. The two serve the same character side by side; what moves the player
// (a teleport) turns both, and readers of "the" camera take the request rig's.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "legacy_rig_world.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/actor_player_camera.h"
#include "player/camera/cam_behav_player_new.h"
#include "player/camera/camera_rig_world.h"
#include "player/input/actor_input.h"
#include "player/movement/actor_movement.h"
#include "player/movement/actor_player_movement_control.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/movement_source.h"
#include "progression/application_config_data.h"

namespace {

using engine::Vector3;

// Builds one player with both rigs and lets them settle, so each test can act on one part and read
// both cameras. The pointers below are filled while the player is being created and are borrowed
// from the scene, except the walk, which the fixture owns.
class BothRigsTest : public camera_test::CameraRigWorld {
protected:
    void SetUp() override {
        // The input assets have to exist before the hero's action sets are added further down.
        camera_test::UseDesktopInput();
        Wall({0, -0.5f, 0}, {800, 1, 800});
        markers = camera_test::MakeMarkers("Orbit", {0, 0, 0});
        // Runs while MakePlayer is building the actor, and the list it returns becomes the actor's
        // behaviours. AddLegacyRig does not enter its rig anywhere, so the older rig has to be
        // named in that list; its actor field stays null here.
        p = MakePlayer("Jory", {0, 0, 0}, true, [this](engine::GameObject& object) {
            CustomCharacterController* controller = veyran::content::AddHeroBody(object).controller;
            mover = veyran::content::AddHeroMover(object, *controller);
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            control = object.AddComponent<Actor_PlayerMovementControl>();
            teleport = object.AddComponent<Actor_Teleport>();
            freeRoam = veyran::content::AddHeroFreeRoamCamera(object).camera;
            older = camera_test::AddLegacyRig(object, "Jory Older");
            orbit = engine::GameObject::Create("Orbit")->AddComponent<CamBehav_PlayerNew>();
            // Gives the orbit its framing, the camera 5 m behind a point 1.5 m above the pivot,
            // from the markers made above.
            camera_test::Frame(*orbit, markers);
            orbit->SetPriority(CameraBehaviour::CameraPriority::CharacterController);
            older.rig->SetCameraBehaviours({orbit});
            older.rig->SetPlayerBehaviour(orbit);
            // The teleport gets the same orbit that the older rig runs, which is how one call can
            // turn that rig too.
            teleport->SetCameraBehaviour(orbit);
            return std::vector<ActorBehaviour*>{
                mover,    sets.input, object.AddComponent<Actor_Transformation>(), control, teleport,
                freeRoam, older.rig};
        });
        StepFrames(5);
    }
    // Folds the 0 to 360 degree reading into a signed angle, so a rotator turned to -45 does not
    // read as 315.
    float Heading(const engine::Transform& t) const { return engine::math::DeltaAngle(0, t.eulerAngles().y); }

    camera_test::PlayerRig p;
    camera_test::LegacyRig older;
    camera_test::Markers markers;
    CamBehav_PlayerNew* orbit = nullptr;
    Actor_PlayerCamera* freeRoam = nullptr;
    Actor_PlayerMovementControl* control = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_Movement* mover = nullptr;
    std::unique_ptr<MovementSource> walk;
};

TEST_F(BothRigsTest, ATeleportTurnsBothRigsCamerasToTheNewFacing) {
    // Without priority the orbit would not be the behaviour steering the older rig, and the checks
    // on the holder below would say nothing about it.
    ASSERT_TRUE(orbit->hasPriority());
    teleport->Teleport({10, 0, 0}, 90);
    // Read before any frame is stepped, so these angles must change inside Teleport itself. The
    // holders are checked after a second, when the rigs have carried the angles to the cameras.
    EXPECT_NEAR(orbit->targetYaw(), 90, 1e-3f);
    EXPECT_NEAR(orbit->currentYaw(), 90, 1e-3f) << "the older orbit turns without smoothing";
    EXPECT_NEAR(freeRoam->targetRotation().y, 90, 1e-3f) << "and the free-roam camera recentres";
    StepSeconds(1);
    EXPECT_FALSE(teleport->teleporting());
    // Yaw 90 looks along +x. The older camera, 5 m behind a character at x = 10, stands near x =
    // 5, within the bound of 6 used below.
    EXPECT_NEAR(Heading(older.holder->transform()), 90, 0.5f);
    EXPECT_NEAR(Heading(p.holder->transform()), 90, 0.5f);
    // Both stand behind the character, toward -x.
    EXPECT_LT(older.holder->transform().position().x, 10 - 4);
    EXPECT_LT(p.holder->transform().position().x, 10 - 2);
}

TEST_F(BothRigsTest, TheRequestRigTurnsTheSticksFrameWhileTheOlderRigKeepsItsOwn) {
    EXPECT_EQ(control->cameraYawRotator(), p.rig->yawRotator()) << "the request rig wins when both are there";
    // Turns the older rig alone. The request rig must stay near 0, or movement read in its frame
    // would swing with a camera it does not belong to.
    older.rig->AlignPlayerCamera({0, -45, 0});
    StepFrames(1);
    EXPECT_NEAR(Heading(*older.rig->yawRotator()), -45, 0.05f);
    EXPECT_NEAR(Heading(*p.rig->yawRotator()), 0, 0.5f) << "the request rig is not turned by the older one";
}

TEST_F(BothRigsTest, BothOrbitCamerasDriftAlikeBehindASidewaysRun) {
    // Sideways to both cameras, which look along +z: each turns after it to the right.
    walk = std::make_unique<MovementSource>(Vector3(4, 0, 0), nullptr, MovementPriorityLevel::UserInput,
                                            MovementSource::MotionType::Additive, "Test Walk");
    // The group is handed a bare pointer, so the source is a fixture member and lives on past the
    // test body.
    mover->movementGroup().AddMovementSource(walk.get());
    StepSeconds(1);  // both have been left alone since the start: the drift is on at once
    // Here the name means a yaw in degrees and hides the fixture's older rig.
    const float older = orbit->targetYaw();
    const float newer = freeRoam->targetRotation().y;
    EXPECT_GT(older, 10);
    EXPECT_NEAR(older, newer, 0.1f * newer) << "read in each rig's own heading, by one rule";
    // Five seconds of running in all. A run along +x has heading 90, where the camera looks along
    // the movement and has no sideways part left to follow.
    StepSeconds(4);
    EXPECT_NEAR(orbit->targetYaw(), 90, 5) << "until it looks along the run";
}

}  // namespace
