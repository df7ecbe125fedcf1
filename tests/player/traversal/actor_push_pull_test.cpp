#include "player/traversal/actor_push_pull.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "content/puzzles/push_pull_board.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/character_world.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/traversal/push_pull_box.h"
#include "player/traversal/push_pull_grid.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;
using MoveType = PushPullBox::MoveType;

constexpr float kMoveLength = 0.5f;   // seconds per move
constexpr float kWestPoint = -0.95f;  // x of the west grab point of the crate on (1, 1)

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A 3 x 3 board of 2 m cells on a floor, cell (x, y) centred on world (2x - 2, 0.9, 2y - 2), with the
// shipped crates (a grab point just outside each face, facing it), and the hero with his input
// (written by the tests), prompts, a teleport, a health, a dodge and the push and pull. He starts
// west of the crate on (1, 1), near its west face.
class PushPullTest : public movement_test::CharacterWorld {
public:
    using RuntimeTest::StepFrames;
    void SetUp() override { Floor(); }
    // Shutting the world down ends the behaviour, which still calls the tests' listeners.
    void TearDown() override { runtime.reset(); }

    PushPullGrid* Board() {
        if (board) return board;
        veyran::content::PushPullBoardOptions options;
        options.name = "Board";
        options.position = {-2, veyran::content::kCrateSize / 2, -2};
        options.size = {3, 3};
        return board = veyran::content::AddPushPullGrid(options);
    }
    // A crate a little off `cell` (the board's start puts it exactly there).
    PushPullBox* Crate(const std::string& name, Vector2Int cell) {
        return veyran::content::AddPushPullCrate(*Board(), {name, cell, {0.3f, 0, -0.2f}, kMoveLength});
    }
    // 0 west, 1 east, 2 south, 3 north.
    engine::Transform& GrabPoint(PushPullBox* crate, int face) {
        return crate->grabPoints()[face]->transform();
    }

    void Build(const Vector3& feet = {-3.2f, 0, 0}, bool cameraRig = false) {
        hero = MakeCharacter(feet, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            prompts = object.AddComponent<Actor_ButtonPrompt>();
            teleport = object.AddComponent<Actor_Teleport>();
            health = object.AddComponent<Actor_HealthAndDeath>();
            dodge = object.AddComponent<Actor_Dodge>();
            pushPull = object.AddComponent<Actor_PushPull>();
            pushPull->SetAlignmentCurve(alignment);
            list.insert(list.end(), {sets.input, prompts, teleport, health, dodge, pushPull});
            if (player) list.push_back(object.AddComponent<Actor_Player>());
            if (cameraRig) {
                rig = object.AddComponent<Actor_Camera2>();
                rig->SetYawRotator(engine::GameObject::Create("Yaw Rotator"));
                rig->SetCameraHolder(engine::GameObject::Create("Camera Holder"));
                camera = engine::GameObject::Create("Game Camera")->AddComponent<engine::Camera>();
                rig->SetGameCamera(camera);
                list.push_back(rig);
            }
        });
        StepFrames(5);  // the action sets start, the board places its crates, the hero settles
    }

    // Ability 1 down for a frame.
    void Press() {
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
    }
    void Hold() {
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
    }
    void LetGo() { character->alienAbility1.UpdateButton(false); }
    // Grabs the hovered crate and waits past the quarter second in which the stick counts for nothing.
    void GrabAndWait() {
        ASSERT_NE(pushPull->hoverBox(), nullptr);
        Press();
        ASSERT_TRUE(pushPull->grabbing());
        StepSeconds(0.3f);
    }
    void Stick(const Vector2& axis) {
        character->moveAxis.SetAxisRaw(axis);
        StepFrames(1);
        character->moveAxis.SetAxisRaw({0, 0});
    }
    Vector3 Feet() const { return hero.position(); }
    size_t Requests() const {
        return hero.mover->movementGroup().movementSources().size() +
               hero.mover->yawRotationGroup().rotationSources().size();
    }

    static constexpr float kFrame = veyran::testing::RuntimeTest::kFrame;

    engine::AnimationCurve alignment;  // Build authors it on the behaviour
    bool player = false;               // Build makes him a player, whose holding goals wait for
    PushPullGrid* board = nullptr;
    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_PushPull* pushPull = nullptr;
    Actor_Camera2* rig = nullptr;
    engine::Camera* camera = nullptr;
};

// ---- grabbing ----------------------------------------------------------------------------------------

TEST_F(PushPullTest, NearACrateThePromptShowsAtTheGrabPointAndAPressGrabsThere) {
    PushPullBox* crate = Crate("Crate", {1, 1});
    Build();
    ASSERT_EQ(pushPull->hoverBox(), crate);
    EXPECT_TRUE(pushPull->hovering());
    EXPECT_FALSE(pushPull->grabbing());
    EXPECT_EQ(pushPull->closestGrabPoint(), &GrabPoint(crate, 0));
    ButtonPrompt* prompt = pushPull->grabButtonPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->tag(), "Push Pull");
    EXPECT_EQ(prompt->buttonID(), "Character.AlienAbility1");
    EXPECT_EQ(prompt->priorityLevel(), ButtonPromptPriorityLevel::PushPull);
    EXPECT_FALSE(prompt->spammer());
    EXPECT_FALSE(prompt->stickToScreenEdge());
    ExpectNear(prompt->position(), {kWestPoint, 0.9f, 0});
    EXPECT_EQ(prompts->currentButtonPrompt(), prompt);
    EXPECT_TRUE(hero.actor->gates().Holds(GateState::HoveringCrate));

    EventRecorder grabbed(pushPull->grabBoxEvent());
    EventRecorder pressed(prompt->buttonPressedEvent());
    Press();
    EXPECT_EQ(grabbed.count(), 1u);
    EXPECT_EQ(pressed.count(), 1u);
    EXPECT_TRUE(pushPull->grabbing());
    EXPECT_EQ(pushPull->currentBox(), crate);
    EXPECT_TRUE(crate->grabbed());
    EXPECT_TRUE(hero.actor->gates().Holds(GateState::GrabbingCrate));
    EXPECT_FALSE(hero.controller->snapToGround());
    const MovementSource* move = pushPull->movementSource();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->priorityLevel(), MovementPriorityLevel::PushPull);
    EXPECT_EQ(move->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(move->tag(), "PushPull");
    ExpectNear(move->movement(), {0, 0, 0});
    const RotationSource* yaw = pushPull->rotationSource();
    ASSERT_NE(yaw, nullptr);
    EXPECT_EQ(yaw->priorityLevel(), RotationPriorityLevel::PushPull);
    EXPECT_FLOAT_EQ(yaw->smoothing(), 14);
    EXPECT_NEAR(yaw->rotation(), 90, 1e-3f);  // toward the crate, east

    // Held one metre outside the grab point, at his own height, turning to face the crate.
    StepFrames(1);
    EXPECT_EQ(pushPull->grabButtonPrompt(), nullptr);
    EXPECT_EQ(prompts->currentButtonPrompt(), nullptr);
    StepSeconds(1);
    ExpectNear(Feet(), {kWestPoint - 1, 0, 0}, 0.02f);
    EXPECT_NEAR(engine::math::DeltaAngle(hero.mover->currentYawAngle(), 90), 0, 1);
    EXPECT_EQ(pushPull->hoverBox(), crate);  // not searched while held
}

TEST_F(PushPullTest, TheNearestReachableGrabPointWins) {
    PushPullBox* crate = Crate("Crate", {1, 1});
    Build({-2.2f, 0, -1.6f});  // nearer the west face than the south one
    EXPECT_EQ(pushPull->closestGrabPoint(), &GrabPoint(crate, 0));

    // A wall just outside the west face blocks that point: the south one is next.
    Box("Wall", {-1.6f, 1, 0}, {0.2f, 2, 2});
    StepFrames(1);
    EXPECT_EQ(pushPull->hoverBox(), crate);
    EXPECT_EQ(pushPull->closestGrabPoint(), &GrabPoint(crate, 2));

    // Out of reach: no crate, no point, no prompt.
    hero.object->transform().SetPosition({-12, 0, -12});
    StepFrames(3);
    EXPECT_EQ(pushPull->hoverBox(), nullptr);
    EXPECT_EQ(pushPull->closestGrabPoint(), nullptr);
    EXPECT_EQ(pushPull->grabButtonPrompt(), nullptr);
    Press();
    EXPECT_FALSE(pushPull->grabbing());
}

struct RefusalCase {
    const char* name;
    std::function<void(PushPullTest&)> enter;  // puts the hero in the state
};

class PushPullRefusalTest : public PushPullTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PushPullRefusalTest, APressDoesNotGrab) {
    Crate("Crate", {1, 1});
    Build();
    ASSERT_TRUE(pushPull->hovering());
    GetParam().enter(*this);
    EXPECT_EQ(pushPull->grabButtonPrompt(), nullptr);
    EventRecorder grabbed(pushPull->grabBoxEvent());
    Press();
    EXPECT_FALSE(pushPull->grabbing());
    EXPECT_EQ(grabbed.count(), 0u);
    EXPECT_EQ(pushPull->movementSource(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(States, PushPullRefusalTest,
                         ::testing::Values(RefusalCase{"InTheAir",
                                                       [](PushPullTest& t) {
                                                           t.hero.object->transform().SetPosition(
                                                               t.Feet() + Vector3(0, 1.5f, 0));
                                                           t.StepFrames(1);
                                                           ASSERT_FALSE(t.hero.mover->IsGrounded());
                                                       }},
                                           RefusalCase{"Dodging",
                                                       [](PushPullTest& t) {
                                                           veyran::testing::StartDodge(*t.dodge, 1);
                                                           t.StepFrames(1);
                                                       }},
                                           RefusalCase{"Dead",
                                                       [](PushPullTest& t) {
                                                           veyran::testing::Kill(*t.health);
                                                           t.StepFrames(1);
                                                       }},
                                           RefusalCase{"CrateHeldByAnother",
                                                       [](PushPullTest& t) {
                                                           t.pushPull->hoverBox()->Grab();
                                                           t.StepFrames(1);
                                                       }}),
                         veyran::testing::CaseName());

TEST_F(PushPullTest, ACrateInHandStopsTheGrab) {
    Crate("Crate", {1, 1});
    hero = MakeCharacter({-3.2f, 0, 0}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
        const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
        character = sets.character;
        pushPull = object.AddComponent<Actor_PushPull>();
        auto* lift = object.AddComponent<Actor_HeavyPickUp>();
        list.push_back(sets.input);
        list.push_back(lift);
        list.push_back(pushPull);
    });
    StepFrames(5);
    Actor_HeavyPickUp* lift = hero.actor->GetBehaviour<Actor_HeavyPickUp>();
    veyran::testing::StartLift(*lift);
    for (int frame = 0; frame < 200 && !lift->holding(); ++frame) StepFrames(1);
    ASSERT_TRUE(lift->holding());
    ASSERT_TRUE(pushPull->hovering());
    EXPECT_FALSE(pushPull->CanGrab(pushPull->hoverBox()));
    pushPull->TryStartGrab();
    EXPECT_FALSE(pushPull->grabbing());
}

TEST_F(PushPullTest, AGrabWithoutAGrabPointOfThatCrateIsRefusedWithAnError) {
    Crate("Crate", {1, 1});
    PushPullBox* far = Crate("Far", {1, 2});
    Build({-3.2f, 0, -2});  // only the first crate's west point is in reach
    ASSERT_NE(pushPull->hoverBox(), far);
    log.Clear();
    pushPull->StartGrab(far);
    pushPull->StartGrab(nullptr);
    EXPECT_FALSE(pushPull->grabbing());
    EXPECT_FALSE(far->grabbed());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

// ---- pushing and pulling --------------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    Vector2 stick;  // the move stick, world-aligned without a camera rig
    bool moves;
    MoveType type;    // of the attempt
    Vector2Int cell;  // where the crate ends
    float standOff;   // metres from the (moved) west grab point he ends, at rest
};

class PushPullMoveTest : public PushPullTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PushPullMoveTest, TheStickPushesOrPullsAlongTheHeldFace) {
    const MoveCase& c = GetParam();
    alignment = engine::AnimationCurve::Constant(0, 10, 0.25f);
    PushPullBox* crate = Crate("Crate", {1, 1});
    Build();
    GrabAndWait();
    EventRecorder<MoveType> moved(pushPull->moveBoxEvent());
    Stick(c.stick);
    EXPECT_EQ(pushPull->lastMoveType(), c.type);
    ASSERT_EQ(moved.count(), c.moves ? 1u : 0u);
    if (c.moves) {
        EXPECT_EQ(moved.last(), c.type);
        EXPECT_TRUE(crate->moving());
        EXPECT_EQ(crate->currentCoords(), c.cell);  // its new cell from the start of the glide
        // The value leans toward the kind of the move while the crate glides.
        StepSeconds(0.3f);
        EXPECT_GT(pushPull->pushPullValue() * (c.type == MoveType::Push ? 1 : -1), 0.8f);
    }
    StepSeconds(1);
    EXPECT_FALSE(crate->moving());
    EXPECT_NEAR(pushPull->pushPullValue(), 0, 0.05f);
    EXPECT_EQ(crate->currentCoords(), c.cell);
    // He followed the crate and stands off its west face by one metre, closer after a push and
    // farther after a pull by the alignment curve's value.
    const Vector3 point = GrabPoint(crate, 0).position();
    ExpectNear(Feet(), {point.x - c.standOff, 0, point.z}, 0.05f);
    EXPECT_TRUE(pushPull->grabbing());
}

INSTANTIATE_TEST_SUITE_P(
    Sticks, PushPullMoveTest,
    ::testing::Values(MoveCase{"TowardTheCratePushes", {1, 0}, true, MoveType::Push, {2, 1}, 0.75f},
                      MoveCase{"AwayFromTheCratePulls", {-1, 0}, true, MoveType::Pull, {0, 1}, 1.25f},
                      MoveCase{"ALeaningStickStillPushes", {0.8f, 0.5f}, true, MoveType::Push, {2, 1}, 0.75f},
                      // Along the held face: its axis is not the face's, so nothing moves.
                      MoveCase{"SidewaysNeverMoves", {0, 1}, false, MoveType::Push, {1, 1}, 0.75f},
                      MoveCase{"SidewaysBackNeverMoves", {0.2f, -1}, false, MoveType::Push, {1, 1}, 0.75f},
                      MoveCase{"AWeakStickIsIgnored", {0.2f, 0}, false, MoveType::Push, {1, 1}, 0.75f}),
    veyran::testing::CaseName());

TEST_F(PushPullTest, TheStickCountsOnlyAQuarterSecondAfterTheGrab) {
    PushPullBox* crate = Crate("Crate", {1, 1});
    Build();
    Press();
    character->moveAxis.SetAxisRaw({1, 0});
    StepSeconds(0.2f);
    EXPECT_FALSE(pushPull->CanPush());
    EXPECT_EQ(crate->currentCoords(), Vector2Int(1, 1));
    StepSeconds(0.1f);
    EXPECT_TRUE(pushPull->CanPush());
    EXPECT_EQ(crate->currentCoords(), Vector2Int(2, 1));
}

TEST_F(PushPullTest, ARefusedMoveChangesNothingButTheKindOfTheAttempt) {
    PushPullBox* crate = Crate("Crate", {1, 1});
    Build({-0.5f, 0, -3.2f});  // south of it: the south face is the nearest
    ASSERT_EQ(pushPull->closestGrabPoint(), &GrabPoint(crate, 2));
    GrabAndWait();
    EventRecorder<MoveType> moved(pushPull->moveBoxEvent());
    Stick({0, 1});  // a push north onto (1, 2)
    EXPECT_EQ(moved.count(), 1u);
    StepSeconds(0.6f);
    Stick({0, -1});  // a pull starts, so the kind is a pull...
    EXPECT_EQ(moved.count(), 2u);
    StepSeconds(0.6f);
    Stick({0, 1});  // ...and this push is one...
    StepSeconds(0.6f);
    Stick({0, 1});  // ...and this one would leave the board: refused, though its kind is kept
    EXPECT_EQ(pushPull->lastMoveType(), MoveType::Push);
    EXPECT_EQ(moved.count(), 3u);
    EXPECT_FALSE(crate->moving());
    EXPECT_EQ(crate->currentCoords(), Vector2Int(1, 2));
    Stick({0, -1});
    EXPECT_EQ(pushPull->lastMoveType(), MoveType::Pull);
    EXPECT_EQ(moved.count(), 4u);
}

TEST_F(PushPullTest, TheStickIsReadAgainstTheCamerasHeading) {
    PushPullBox* crate = Crate("Crate", {1, 1});
    Build({-3.2f, 0, 0}, true);
    // A view from the west looking east: forward on the stick is east, toward the crate.
    const std::shared_ptr<CameraSource> view = CameraSource::Create(
        CameraPriorityLevel::FreeRoam, {-8, 2, 0}, engine::math::YawRotation(90), 60, 1, false, "View");
    rig->AddCameraSource(view);
    GrabAndWait();
    ASSERT_NEAR(engine::math::YawOf(rig->yawRotator()->forward()), 90, 0.5f);
    Stick({0, 1});
    EXPECT_EQ(pushPull->lastMoveType(), MoveType::Push);
    EXPECT_EQ(crate->currentCoords(), Vector2Int(2, 1));
    StepSeconds(1);
    Stick({-1, 0});  // left on the stick is north: along the held face, no move
    EXPECT_EQ(crate->currentCoords(), Vector2Int(2, 1));
}

// ---- letting go ------------------------------------------------------------------------------------------

TEST_F(PushPullTest, LettingGoWhileTheCrateGlidesReleasesWhenItRests) {
    PushPullBox* crate = Crate("Crate", {1, 1});
    Build();
    GrabAndWait();
    EventRecorder released(pushPull->releaseBoxEvent());
    Stick({1, 0});
    ASSERT_TRUE(crate->moving());
    LetGo();
    StepSeconds(kMoveLength / 2);
    EXPECT_TRUE(pushPull->grabbing());
    EXPECT_EQ(released.count(), 0u);
    const int frames = StepUntil([&] { return !pushPull->grabbing(); }, 100);
    EXPECT_NEAR(frames * kFrame, kMoveLength / 2, 3 * kFrame);
    EXPECT_FALSE(crate->moving());
    EXPECT_FALSE(crate->grabbed());
    EXPECT_EQ(released.count(), 1u);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_TRUE(hero.controller->snapToGround());
    EXPECT_EQ(pushPull->closestGrabPoint(), nullptr);

    // Free again: he walks off, and can grab the crate anew from its place.
    StepFrames(1);
    EXPECT_EQ(pushPull->hoverBox(), crate);
    Press();
    EXPECT_TRUE(pushPull->grabbing());
    EXPECT_EQ(Requests(), 2u);
}

struct InterruptionCase {
    const char* name;
    std::function<void(PushPullTest&)> interrupt;
};

class PushPullInterruptionTest : public PushPullTest,
                                 public ::testing::WithParamInterface<InterruptionCase> {};

// Whatever ends the hold lets go of the crate, leaves no request behind and raises the release once;
// with nothing held it raises nothing.
TEST_P(PushPullInterruptionTest, AnInterruptionReleasesTheCrateAndOnlyAHeldOneRaisesTheRelease) {
    PushPullBox* crate = Crate("Crate", {1, 1});
    Build();
    GrabAndWait();
    Hold();
    EventRecorder released(pushPull->releaseBoxEvent());
    GetParam().interrupt(*this);
    EXPECT_FALSE(pushPull->grabbing());
    EXPECT_FALSE(crate->grabbed());
    EXPECT_EQ(released.count(), 1u);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(pushPull->movementSource(), nullptr);
    EXPECT_EQ(pushPull->rotationSource(), nullptr);
    EXPECT_EQ(pushPull->grabButtonPrompt(), nullptr);

    // The second time nothing is held: nothing is raised.
    released.clear();
    GetParam().interrupt(*this);
    EXPECT_EQ(released.count(), 0u);
    EXPECT_EQ(Requests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, PushPullInterruptionTest,
    ::testing::Values(
        InterruptionCase{"Teleport",
                         [](PushPullTest& t) {
                             t.teleport->Teleport({8, 0, 8}, 0);
                             veyran::testing::FinishTeleport(*t.teleport);
                         }},
        InterruptionCase{"Death", [](PushPullTest& t) { t.health->Die(DamageInfo{}); }},
        InterruptionCase{"MissionFail", [](PushPullTest&) { Missions::missionFailEvent().Invoke(nullptr); }},
        InterruptionCase{"MissionQuit", [](PushPullTest&) { Missions::missionQuitEvent().Invoke(nullptr); }}),
    veyran::testing::CaseName());

TEST_F(PushPullTest, ATeleportWhileHoldingLeavesTheControllerToTheTeleport) {
    Crate("Crate", {1, 1});
    Build();
    GrabAndWait();
    EventRecorder released(pushPull->releaseBoxEvent());
    teleport->Teleport({8, 0, 8}, 0);
    // Released on the start; the end event finds nothing held and leaves the snap off the teleport set.
    EXPECT_EQ(released.count(), 1u);
    EXPECT_TRUE(teleport->teleporting());
    EXPECT_FALSE(hero.controller->snapToGround());
    veyran::testing::FinishTeleport(*teleport);
    EXPECT_EQ(released.count(), 1u);
    EXPECT_TRUE(hero.controller->snapToGround());
    ExpectNear(Feet(), {8, 0, 8}, 0.05f);
}

TEST_F(PushPullTest, TheBehavioursEndReleasesTheCrate) {
    PushPullBox* crate = Crate("Crate", {1, 1});
    Build();
    GrabAndWait();
    EventRecorder released(pushPull->releaseBoxEvent());
    hero.actor->RemoveBehaviour(pushPull);
    EXPECT_FALSE(crate->grabbed());
    EXPECT_EQ(released.count(), 1u);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_TRUE(hero.controller->snapToGround());
}

TEST_F(PushPullTest, ACrateDestroyedInHisHandsLetsHimGo) {
    PushPullBox* crate = Crate("Crate", {1, 1});
    Build();
    GrabAndWait();
    Hold();
    EventRecorder released(pushPull->releaseBoxEvent());
    engine::Destroy(&crate->gameObject());
    StepFrames(2);
    EXPECT_FALSE(pushPull->grabbing());
    EXPECT_EQ(released.count(), 1u);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_TRUE(hero.controller->snapToGround());
}

// A goal on the board waits for every player to let go of his crate.
TEST_F(PushPullTest, AGoalReachedWhileHeldFiresOnTheFirstFrameAfterLettingGo) {
    veyran::testing::GameEventRecorder placed{"Crate Placed"};
    PushPullBox* crate = Crate("Crate", {1, 1});
    veyran::content::AddPushPullGoal(*Board(), crate, {2, 1}, {placed.Send()});
    player = true;
    Build();
    GrabAndWait();
    Hold();
    Stick({1, 0});
    StepSeconds(1);
    ASSERT_EQ(crate->currentCoords(), Vector2Int(2, 1));
    EXPECT_TRUE(placed.empty()) << "held: the goal waits";
    LetGo();
    StepFrames(1);
    ASSERT_FALSE(pushPull->grabbing());
    StepFrames(1);  // whichever of the two looked first in the frame of the release
    EXPECT_EQ(placed.count(), 1u);
}

// ---- the fade --------------------------------------------------------------------------------------------

TEST_F(PushPullTest, ACrateBetweenTheCameraAndTheHeroIsDrawnHalfTransparentWhileInTheWay) {
    PushPullBox* front = Crate("Front", {0, 1});
    PushPullBox* aside = Crate("Aside", {2, 2});
    Build({-2, 0, -4.2f}, true);
    const auto alpha = [](PushPullBox* crate) {
        auto* renderer = crate->gameObject().GetComponentInChildren<engine::MeshRenderer>();
        return renderer->material()->GetColor("_Color").a;
    };
    // The camera north of the front crate, looking back at the hero over it.
    camera->transform().SetPosition({-2, 1.5f, 6});
    StepFrames(2);
    camera->transform().SetPosition({-2, 1.5f, 6});
    StepFrames(1);
    EXPECT_FLOAT_EQ(alpha(front), 0.5f);
    EXPECT_FLOAT_EQ(alpha(aside), 1);
    camera->transform().SetPosition({-8, 1.5f, -4});  // west of him: nothing in the way
    StepFrames(2);
    camera->transform().SetPosition({-8, 1.5f, -4});
    StepFrames(1);
    EXPECT_FLOAT_EQ(alpha(front), 1);
}

}  // namespace
