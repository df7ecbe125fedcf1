/*
 * Steps a hero's movement control frame by frame and checks the velocity, facing, speed class and
 * jumps it produces. A test lays the ground, builds the hero, writes the stick or a button, steps
 * frames, then reads the control's two requests, the mover or the character controller. Ground
 * comes before the shared build, which steps frames so that he can land, and input comes after it,
 * since the action sets clear themselves as they start. Parameterised suites cover stick lengths,
 * camera rigs and blockers, and the tests near the end check what stays in the mover once the
 * control is gone.
 */
#include "player/movement/actor_player_movement_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "forms/abilities/actor_flame_boost.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_water.h"
#include "player/actor/water_zone.h"
#include "player/camera/actor_camera.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_player_movement_control_jory.h"
#include "player/movement/character_world.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/grapple_zone.h"
#include "player/traversal/grappling_point.h"
#include "progression/application_config_data.h"
#include "story/activities/thrum_puzzle.h"
#include "story/conversations/actor_conversation.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "world/movers/moving_platform.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using SpeedType = Actor_Movement::MovementSpeedType;
using veyran::testing::PrintTo;

// The three values differ, so a reading of 2, 6 or 7 tells which setting the control used.
constexpr float kWalk = 2;
constexpr float kRun = 6;
constexpr float kJump = 7;

// Compares axis by axis, so a failure names the component that is off. Callers that read a
// direction through a camera rig pass a looser tolerance.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The human hero on a floor with his input (both sets, no pollers: tests write the actions), the
// siblings that block or modify his movement, and the movement control last. The stick is read
// against a heading object the test turns (the camera's yaw rotator).
class MovementControlTest : public movement_test::CharacterWorld {
protected:
    // Runs before each test body, so both assets and the platform are in place before a hero's
    // components are added.
    MovementControlTest() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
    }

    // Assembles the hero in the callback, then replaces his stick heading and lets him settle.
    // Call it after the ground exists. The landing slowdown is off unless a test asks for it, so
    // the other tests see plain stick speeds.
    void Build(const Vector3& feet = {0, 0, 0}, bool stopOnLand = false) {
        hero = MakeCharacter(feet, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            auto* input = sets.input;
            transformation = object.AddComponent<Actor_Transformation>();
            conversation = object.AddComponent<Actor_Conversation>();
            overload = object.AddComponent<Actor_Overload>();
            smashing = object.AddComponent<Actor_Smashing>();
            water = object.AddComponent<Actor_Water>();
            flameBoost = object.AddComponent<Actor_FlameBoost>();
            grapple = object.AddComponent<Actor_Grapple>();
            auto* jory = object.AddComponent<Actor_PlayerMovementControl_Jory>();
            control = jory;
            control->SetWalkSpeed(kWalk);
            control->SetRunSpeed(kRun);
            control->SetJumpPower(kJump);
            control->SetStopOnLand(stopOnLand);
            // The boost after the control, as in the form's template: a press the control turns
            // into a jump (one just off an edge) is then the jump's, not a boost's.
            list.insert(list.end(), {input, transformation, conversation, overload, smashing, water, grapple,
                                     jory, flameBoost});
        });
        // Starts unturned, so stick up means +z and stick right means +x until a test rotates it.
        heading = engine::GameObject::Create("Camera Heading");
        control->OverrideYawRotator(&heading->transform());
        StepFrames(5);  // the action sets start (clearing themselves) and the hero lands
    }

    // The value stays on the axis until the next call, so one write keeps the stick held through
    // any number of steps.
    void Stick(const Vector2& axis) { character->moveAxis.SetAxisRaw(axis); }
    // Steps the frame itself, so the effect of the press can be checked as soon as this returns.
    // The release is written without a step, and the hero meets it in the next one.
    void Press(Corvo::Common::Input::InputButton& button) {
        button.UpdateButton(true);
        StepFrames(1);
        button.UpdateButton(false);
    }
    // Reads the velocity the control asks the mover for, not the distance the body covers. The
    // request is null once the control has been terminated, so this must not be called after that.
    Vector3 Velocity() const { return control->userInputMovement()->movement(); }
    // The facing the control asks for; the body's own angle comes from the mover's
    // currentYawAngle.
    float Yaw() const { return control->userInputRotation()->rotation(); }

    movement_test::Character hero;
    // These pointers are null until a build fills them. Tests that assemble their own hero set
    // just the ones they use.
    InputSystem_Character* character = nullptr;
    Actor_Transformation* transformation = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Overload* overload = nullptr;
    Actor_Smashing* smashing = nullptr;
    Actor_Water* water = nullptr;
    Actor_FlameBoost* flameBoost = nullptr;
    Actor_Grapple* grapple = nullptr;
    Actor_PlayerMovementControl* control = nullptr;  // the human form's in Build
    engine::GameObject* heading = nullptr;
};

// ---- speed classes -------------------------------------------------------------------------------

struct StickCase {
    const char* name;
    // How far the stick is pushed straight up, from 0 to 1.
    float length;
    SpeedType speedType;
    float speed;  // m/s along the stick
};

class MovementControlStickTest : public MovementControlTest,
                                 public ::testing::WithParamInterface<StickCase> {};

// One frame is enough for class and velocity to follow the stick. A push of 0.5 gives the full
// walking speed of 2, not half of some speed, and 0.75 and 0.9 both give 6.
TEST_P(MovementControlStickTest, StickLengthPicksTheSpeedClassNotTheSpeed) {
    Floor();
    Build();
    const StickCase& c = GetParam();
    Stick({0, c.length});
    StepFrames(1);
    EXPECT_EQ(hero.mover->movementSpeedType(), c.speedType);
    ExpectNear(Velocity(), {0, 0, c.speed});
    // Taken after the first frame, so the time he stood idle during the build drops out and the
    // difference is exactly one frame. With the stick past walking the timer is held at 0 instead.
    const float idleBefore = control->timeSinceMove();
    StepFrames(1);
    if (c.speedType == SpeedType::Idle)
        EXPECT_NEAR(control->timeSinceMove() - idleBefore, kFrame, 1e-6f);
    else
        EXPECT_FLOAT_EQ(control->timeSinceMove(), 0);
}

// The 0.75 case sits on the boundary and must run, so the comparison there has to include the
// threshold itself.
INSTANTIATE_TEST_SUITE_P(Lengths, MovementControlStickTest,
                         ::testing::Values(StickCase{"BelowWalkIsIdle", 0.1f, SpeedType::Idle, 0},
                                           StickCase{"HalfWayWalks", 0.5f, SpeedType::Walk, kWalk},
                                           StickCase{"AtTheThresholdRuns", 0.75f, SpeedType::Run, kRun},
                                           StickCase{"NearlyFullRuns", 0.9f, SpeedType::Run, kRun}),
                         veyran::testing::CaseName());

// ---- camera-relative direction and facing --------------------------------------------------------

TEST_F(MovementControlTest, WithTheHeadingTurnedNinetyDegreesStickUpRunsAlongPlusXAndFacesNinety) {
    Floor();
    Build();
    // A quarter turn carries stick up from +z to +x, which is why the run is expected on x and the
    // facing at 90.
    heading->transform().SetRotation(engine::math::YawRotation(90));
    Stick({0, 1});
    StepFrames(1);
    ExpectNear(Velocity(), {kRun, 0, 0});
    EXPECT_NEAR(Yaw(), 90, 1e-3f);
    // At 6 m/s a second covers about 6 m, so 4 leaves slack, while the tight bound on z catches
    // any sideways drift.
    StepSeconds(1);
    EXPECT_GT(hero.position().x, 4);
    EXPECT_NEAR(hero.position().z, 0, 0.05f);
    EXPECT_NEAR(hero.mover->currentYawAngle(), 90, 0.5f);
}

TEST_F(MovementControlTest, ReleasingTheStickKeepsTheLastFacing) {
    Floor();
    Build();
    Stick({-0.6f, 0});
    StepFrames(1);
    EXPECT_NEAR(Yaw(), -90, 1e-3f);
    Stick({0, 0});
    // Several frames rather than one, so a facing that crept back toward 0 at rest would show as
    // well as one that snapped.
    StepFrames(10);
    EXPECT_NEAR(Yaw(), -90, 1e-3f);
    ExpectNear(Velocity(), {0, 0, 0});
}

TEST_F(MovementControlTest, WithoutAHeadingTheStickIsReadAgainstTheHerosFacing) {
    Floor();
    Build();
    // Clearing the override leaves the control with no heading object, as this hero carries no
    // camera rig.
    control->OverrideYawRotator(nullptr);
    RotationSource turned(180, RotationPriorityLevel::Cutscene, "Test Facing", 0);
    hero.mover->yawRotationGroup().AddRotationSource(&turned);
    // Gives the mover a frame to take on the 180 degree facing before the stick is pushed. Stick
    // up then points along -z, so the run of 6 reads as -6.
    StepFrames(1);
    Stick({0, 1});
    StepFrames(1);
    EXPECT_NEAR(Velocity().z, -kRun, 1e-3f);
}

TEST_F(MovementControlTest, TheCameraRigsYawRotatorIsTheHeading) {
    Floor();
    Actor_Camera2* rig = nullptr;
    // Built by hand because the shared build overrides the heading, which would hide the rig's
    // rotator from this test.
    hero = MakeCharacter({0, 0, 0}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
        const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
        character = sets.character;
        auto* input = sets.input;
        control = object.AddComponent<Actor_PlayerMovementControl>();
        control->SetRunSpeed(kRun);
        rig = object.AddComponent<Actor_Camera2>();
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        rig->SetCameraHolder(holder);
        rig->SetGameCamera(holder->AddComponent<engine::Camera>());
        rig->SetRaycastSource(engine::GameObject::Create("Cast Origin"));
        rig->SetYawRotator(engine::GameObject::Create("Rig Yaw"));
        list.insert(list.end(), {input, control, rig});
    });
    // Checked before the test steps a frame: the control already holds the rig's rotator when the
    // hero has been made.
    EXPECT_EQ(control->cameraYawRotator(), rig->yawRotator());
    auto view = CameraSource::Create(CameraPriorityLevel::FreeRoam, {0, 2, -5}, engine::math::YawRotation(90),
                                     60, 1, false, "View");
    // The view looks along yaw 90 and the rig gets two frames to turn its rotator there. Stick up
    // must then run along +x, just as with a heading turned by hand.
    rig->AddCameraSource(view);
    StepFrames(2);
    Stick({0, 1});
    StepFrames(1);
    ExpectNear(Velocity(), {kRun, 0, 0}, 1e-3f);
    // The direction could come out right while something was still logging errors, so the log is
    // checked separately.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

struct RigCase {
    const char* name;
    // At least one of the two flags must be set, since the expected rotator is taken from the
    // older rig whenever the newer one is absent.
    bool older;  // the older rig, Actor_Camera
    bool newer;  // the request rig, Actor_Camera2
};

class MovementControlRigTest : public MovementControlTest, public ::testing::WithParamInterface<RigCase> {};

// Either rig's yaw rotator is the stick's frame; with both, the newer rig's.
TEST_P(MovementControlRigTest, TheHeadingIsTheYawRotatorOfTheRigHeCarries) {
    const RigCase& c = GetParam();
    Floor();
    Actor_Camera* older = nullptr;
    Actor_Camera2* rig = nullptr;
    // The rigs are added after the control, both to the object and to the list, so the control
    // cannot rely on finding one at the moment it is added itself.
    hero = MakeCharacter({0, 0, 0}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
        const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
        character = sets.character;
        control = object.AddComponent<Actor_PlayerMovementControl>();
        list.insert(list.end(), {sets.input, control});
        if (c.older) {
            older = object.AddComponent<Actor_Camera>();
            engine::GameObject* holder = engine::GameObject::Create("Old Holder");
            older->SetChain(engine::GameObject::Create("Old Pivot"), engine::GameObject::Create("Old Yaw"),
                            engine::GameObject::Create("Old Pitch"), engine::GameObject::Create("Old Roll"),
                            holder, holder->AddComponent<engine::Camera>());
            list.push_back(older);
        }
        if (c.newer) {
            rig = object.AddComponent<Actor_Camera2>();
            engine::GameObject* holder = engine::GameObject::Create("Holder");
            rig->SetCameraHolder(holder);
            rig->SetGameCamera(holder->AddComponent<engine::Camera>());
            rig->SetRaycastSource(engine::GameObject::Create("Cast Origin"));
            rig->SetYawRotator(engine::GameObject::Create("Rig Yaw"));
            list.push_back(rig);
        }
    });
    // Without this check a missing heading would compare equal to a rig whose rotator was also
    // null, and the test would pass for the wrong reason.
    ASSERT_NE(control->cameraYawRotator(), nullptr);
    EXPECT_EQ(control->cameraYawRotator(), c.newer ? rig->yawRotator() : older->yawRotator());
}

INSTANTIATE_TEST_SUITE_P(Rigs, MovementControlRigTest,
                         ::testing::Values(RigCase{"OlderOnly", true, false},
                                           RigCase{"NewerOnly", false, true}, RigCase{"Both", true, true}),
                         veyran::testing::CaseName());

TEST_F(MovementControlTest, AnAlignedYawReplacesTheStickFacing) {
    Floor();
    Build();
    hero.mover->AlignInputYaw(135);
    // No frame is stepped in between, so the aligned yaw has to reach the control's own request at
    // once.
    EXPECT_FLOAT_EQ(Yaw(), 135);
}

// ---- blocking ------------------------------------------------------------------------------------

enum class Blocker { SelectionWheel, StoppingConversation, LightConversation };

struct BlockCase {
    const char* name;
    Blocker blocker;
    // Whether stick and jump must be ignored; false marks the counter-case where both still work.
    bool blocks;
};

class MovementControlBlockTest : public MovementControlTest, public ::testing::WithParamInterface<BlockCase> {
protected:
    void Block(Blocker blocker) {
        switch (blocker) {
            case Blocker::SelectionWheel:
                veyran::testing::SetSelectionWheelOpen(*transformation, true);
                break;
            case Blocker::StoppingConversation:
                veyran::testing::StartConversation(*conversation);
                break;
            case Blocker::LightConversation:
                // A quip is the kind of conversation that leaves the player in control, while the
                // helper's default type stops him.
                veyran::testing::StartConversation(*conversation,
                                                   Conversation::ConversationType::MissionQuip);
                break;
        }
    }
};

// The hero first runs straight ahead, then gets the blocker, a stick to the right and a jump
// within one frame. Blocked, he must keep facing 0 with no velocity; otherwise he faces 90, runs
// at 6 and leaves the ground at 7.
TEST_P(MovementControlBlockTest, WhileBlockedTheStickAndJumpDoNothing) {
    Floor();
    Build();
    Stick({0, 1});
    StepFrames(1);
    ASSERT_FLOAT_EQ(Yaw(), 0);
    Block(GetParam().blocker);
    Stick({1, 0});
    Press(character->jump);
    if (GetParam().blocks) {
        ExpectNear(Velocity(), {0, 0, 0});
        EXPECT_EQ(hero.mover->movementSpeedType(), SpeedType::Idle);
        // Being blocked does not count as standing idle: the class is Idle, yet the timer stays at
        // 0 instead of growing by a frame as it does with the stick at rest.
        EXPECT_FLOAT_EQ(control->timeSinceMove(), 0);
        EXPECT_FLOAT_EQ(Yaw(), 0) << "the facing is not updated";
        // The controller reads 10 for a hero who has not jumped.
        EXPECT_FLOAT_EQ(hero.controller->timeSinceJump(), 10) << "no jump";
    } else {
        ExpectNear(Velocity(), {kRun, 0, 0});
        EXPECT_NEAR(Yaw(), 90, 1e-3f);
        EXPECT_FLOAT_EQ(hero.controller->fallSpeed(), kJump);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, MovementControlBlockTest,
    ::testing::Values(BlockCase{"SelectionWheel", Blocker::SelectionWheel, true},
                      BlockCase{"GameplayStoppingConversation", Blocker::StoppingConversation, true},
                      BlockCase{"LightConversationDoesNotBlock", Blocker::LightConversation, false}),
    veyran::testing::CaseName());

// ---- jumping -------------------------------------------------------------------------------------

TEST_F(MovementControlTest, TheJumpButtonJumpsFromTheGroundButNotLongAfterLeavingIt) {
    Floor();
    Build();
    Press(character->jump);
    EXPECT_FLOAT_EQ(hero.controller->fallSpeed(), kJump);
    // A jump leaves this timer at 100, far beyond the landing slowdown, which is over within 0.24
    // s.
    EXPECT_FLOAT_EQ(control->stopOnLandTimer(), 100);

    StepFrames(20);  // 0.4 s into the air: past the grace after leaving the ground
    ASSERT_FALSE(hero.controller->grounded());
    // Upward speed is positive and gravity keeps lowering it. A second jump would set it back to
    // 7, so a lower reading after the press shows that none happened.
    const float falling = hero.controller->fallSpeed();
    Press(character->jump);
    EXPECT_LT(hero.controller->fallSpeed(), falling) << "no second jump in the air";
}

TEST_F(MovementControlTest, AJumpPressedJustAfterRunningOffAnEdgeStillJumps) {
    // The top of the ledge is at height 0 and its edge 1 m ahead of the hero, which at 6 m/s is
    // about nine frames away. The limit of 100 frames below only stops a hero who never gets
    // there.
    Box("Ledge", {0, -0.5f, 0}, {2, 1, 2});
    Build();
    Stick({0, 1});
    ASSERT_GT(StepUntil([&] { return !hero.controller->grounded(); }, 100), 0);
    StepFrames(2);  // 0.04 s into the air, inside the grace
    Press(character->jump);
    EXPECT_FLOAT_EQ(hero.controller->fallSpeed(), kJump);
}

// ---- modifiers -----------------------------------------------------------------------------------

TEST_F(MovementControlTest, InAPuzzleRoomTheHeroRunsAndJumpsLessButWalksAtFullSpeed) {
    Floor();
    Build();
    ThrumPuzzle* room =
        veyran::testing::EnterPuzzleRoom();  // the modifiers apply from the next frame's control on
    Stick({0, 1});
    StepFrames(1);
    // 0.85 of 6 gives 5.1 for the run and 0.7 of 7 gives 4.9 for the jump, while the walk in
    // between must stay at its plain 2.
    EXPECT_NEAR(Velocity().z, 0.85f * kRun, 1e-4f);
    Stick({0, 0.5f});
    StepFrames(1);
    EXPECT_NEAR(Velocity().z, kWalk, 1e-4f);
    Stick({0, 0});
    Press(character->jump);
    EXPECT_NEAR(hero.controller->fallSpeed(), 0.7f * kJump, 1e-4f);

    // The modifiers must not outlive the room: both return to 1 within two frames of its
    // destruction.
    engine::Destroy(&room->gameObject());
    StepFrames(2);
    EXPECT_FLOAT_EQ(control->movementSpeedModifier(), 1);
    EXPECT_FLOAT_EQ(control->jumpHeightModifier(), 1);
}

TEST_F(MovementControlTest, ShallowWaterSlowsEveryGait) {
    Floor();
    Build();
    auto* zone = engine::GameObject::Create("Puddle")->AddComponent<WaterZone>();
    zone->SetThiccness(0.5f);
    water->RegisterWaterZone(zone);
    // Walking shows the difference from the puzzle room, which leaves this speed alone: the water
    // halves it from 2 to 1.
    Stick({0, 0.5f});
    StepFrames(1);
    EXPECT_NEAR(Velocity().z, 0.5f * kWalk, 1e-4f);
    // The stick is still held, so one frame outside the zone is enough to bring back the full
    // walking speed.
    water->RemoveWaterZone(zone);
    StepFrames(1);
    EXPECT_NEAR(Velocity().z, kWalk, 1e-4f);
}

// The walking bonus follows only a boost that began with ground contact, which the boost's own gate
// never allows: a boost in the air, the one there is, leaves the walking speed as it was.
TEST_F(MovementControlTest, ABoostInTheAirAddsNoSpeedAlongABarelyTouchedStick) {
    Floor();
    Build();
    Press(character->jump);
    // Long enough in the air that the next press is no longer taken as a late jump off the ground,
    // so it reaches the boost.
    StepSeconds(0.3f);
    Press(character->jump);
    ASSERT_TRUE(flameBoost->boosting());
    ASSERT_FALSE(flameBoost->boostedFromGround());
    Stick({0.12f, 0});  // past the dead zone, below walking
    StepFrames(1);
    ExpectNear(Velocity(), {0, 0, 0});
}

TEST_F(MovementControlTest, WhileGrapplingTheSpeedClassIsIdleButTheSpeedStays) {
    Floor();
    Build();
    // A pole ahead, handed to the grapple by a zone around the hero that his trigger detector finds.
    engine::GameObject* boxObject = engine::GameObject::Create("Trigger Box");
    // Parented without keeping its world position, so the box sits at the hero's origin and moves
    // with him. Its centre 1 m up and height of 2 m cover him from the feet upward.
    boxObject->transform().SetParent(&hero.object->transform(), false);
    auto* box = boxObject->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1, 2, 1});
    box->SetCenter({0, 1, 0});
    auto* detector = hero.object->AddComponent<Actor_TriggerObjects>();
    detector->SetBoxCollider(box);
    hero.actor->AddBehaviour(detector);
    hero.actor->AssignActorReferences();  // as a form switch does after changing the set
    auto* pole = engine::GameObject::Create("Pole")->AddComponent<GrapplingPoint>();
    pole->transform().SetPosition({0, 3, 10});
    engine::GameObject* zone = engine::GameObject::Create("Zone");
    zone->SetLayer(Layer("Trigger"));
    auto* volume = zone->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({4, 4, 4});
    zone->AddComponent<GrappleZone>()->AssignGrapplingPoint(pole);
    // Lets the detector find the zone and the grapple receive its point. The ability press below
    // depends on that, hence the assertion first.
    StepFrames(2);
    ASSERT_EQ(grapple->currentGrapplingPoint(), pole);
    Press(character->alienAbility1);
    ASSERT_EQ(grapple->currentState(), Actor_Grapple::GrappleState::Grappling);

    Stick({0, 1});
    StepFrames(1);
    // The stick is pushed fully, yet the grapple forces the class to Idle. The velocity request is
    // not cleared with it, so code that needs to know whether he moves cannot infer one from the
    // other.
    EXPECT_EQ(hero.mover->movementSpeedType(), SpeedType::Idle);
    EXPECT_NEAR(Velocity().z, kRun, 1e-4f);
}

TEST_F(MovementControlTest, AfterABigLandingTheHeroStandsStillThenRampsBackToFullSpeed) {
    Floor();
    Build({0, 0, 0}, true);
    Stick({0, 1});
    StepFrames(1);
    ASSERT_NEAR(Velocity().z, kRun, 1e-4f);
    // Raised by hand instead of dropping him, so he stays on the floor and the slowdown starts at
    // a known frame.
    hero.controller->bigLandEvent().Invoke();
    std::vector<float> speeds;
    for (int frame = 0; frame < 14; ++frame) {
        StepFrames(1);
        speeds.push_back(Velocity().z);
    }
    // Entry i is read i + 1 frames of 0.02 s after the landing, so entries 0 to 4 cover the first
    // 0.1 s. Entry 6 is at 0.14 s, already moving, entry 10 at 0.22 s, still below full speed, and
    // entry 11 at 0.24 s, back at 6.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FLOAT_EQ(speeds[frame], 0) << "frame " << frame;  // 0.1 s
    EXPECT_GT(speeds[6], 0);
    EXPECT_LT(speeds[10], kRun);
    EXPECT_FLOAT_EQ(speeds[11], kRun) << "full speed about 0.11 s later";
}

TEST_F(MovementControlTest, AJumpRightAfterABigLandingRunsAtFullSpeed) {
    Floor();
    Build({0, 0, 0}, true);
    Stick({0, 1});
    hero.controller->bigLandEvent().Invoke();
    StepFrames(1);
    ASSERT_FLOAT_EQ(Velocity().z, 0);
    Press(character->jump);  // that frame's speed was set before the jump
    ASSERT_FLOAT_EQ(hero.controller->fallSpeed(), kJump);
    // Without the jump he would still be standing still here, three frames after the landing. The
    // jump skips both the pause and the ramp.
    StepFrames(1);
    EXPECT_NEAR(Velocity().z, kRun, 1e-4f);

    // The next big landing slows him again.
    hero.controller->bigLandEvent().Invoke();
    StepFrames(1);
    EXPECT_FLOAT_EQ(Velocity().z, 0);
}

TEST_F(MovementControlTest, StandingOnATurningPlatformTurnsTheFacingWithIt) {
    // Centred 0.25 m down and 0.5 m thick, so its top is at height 0, where the hero's feet start.
    engine::BoxCollider* box = Box("Platform", {0, -0.25f, 0}, {6, 0.5f, 6});
    struct Spinner : engine::Component {
        void FixedUpdate() override {
            // Turns the platform 2 degrees about the vertical on each physics step, whatever it
            // carries.
            transform().SetRotation(engine::math::YawRotation(2) * transform().rotation());
        }
    };
    box->gameObject().AddComponent<Spinner>();
    box->gameObject().AddComponent<MovingPlatform>();
    Build();
    StepFrames(10);
    ASSERT_NE(hero.controller->currentMovingPlatform(), nullptr);
    // Measured only once he is known to ride the platform, so the settling frames do not count.
    // The stick is at rest, so the 20 degrees over ten steps can come only from the platform.
    const float before = Yaw();
    StepFrames(10);
    EXPECT_NEAR(Yaw() - before, 20, 0.5f) << "2 degrees a step, the platform's way";
}

// ---- endings -------------------------------------------------------------------------------------

TEST_F(MovementControlTest, TerminationTakesBothRequestsOutOfTheMover) {
    Floor();
    Build();
    Stick({0, 1});
    StepFrames(1);
    // Removing the behaviour has to take out both the velocity and the yaw request, or the mover
    // would go on applying the last run.
    hero.actor->RemoveBehaviour(control);
    EXPECT_TRUE(hero.mover->movementGroup().movementSources().empty());
    // A rotation group with no sources reports a smoothing of -1.
    EXPECT_EQ(hero.mover->yawRotationGroup().GetFinalSmoothing(), -1) << "no yaw request left";
    EXPECT_EQ(control->userInputMovement(), nullptr);
    control->TerminateBehaviour();  // again: nothing left to destroy
    ExpectNear(hero.mover->movementGroup().GetFinalMovement(), {0, 0, 0});
}

TEST_F(MovementControlTest, DestroyingTheControlAloneLeavesNoRequestBehind) {
    Floor();
    Build();
    Stick({0, 1});
    StepFrames(1);
    // Goes round the actor's own removal, so the control has to withdraw its request while being
    // destroyed. Only the mover is read afterwards, as the control no longer exists.
    engine::Destroy(control);
    StepFrames(1);
    EXPECT_TRUE(hero.mover->movementGroup().movementSources().empty());
}

TEST_F(MovementControlTest, WithoutInputNothingIsWritten) {
    Floor();
    // The control is the sole behaviour, with no input component beside it. It must neither move
    // the hero nor count idle time, yet its velocity request is still registered once.
    hero = MakeCharacter({0, 0, 0}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
        control = object.AddComponent<Actor_PlayerMovementControl_Jory>();
        list.push_back(control);
    });
    StepFrames(5);
    ExpectNear(Velocity(), {0, 0, 0});
    EXPECT_FLOAT_EQ(control->timeSinceMove(), 0);
    EXPECT_EQ(hero.mover->movementGroup().movementSources().size(), 1u)
        << "the request still joined the mover";
}

}  // namespace
