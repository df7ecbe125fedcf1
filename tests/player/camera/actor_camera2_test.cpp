/*
 * Steps camera rigs frame by frame and checks where the camera ends up, what it renders and when
 * its helpers switch on and off. A test makes a camera request with a level, a pose and a weight,
 * adds it to a rig, steps, and then reads the pose from the rig's holder and the field of view
 * from its camera. Requests belong to whoever made them, and a rig merely lists them, so one
 * request can serve several rigs and leaves them all when it ends. The ignore set for obstacles,
 * the split-screen mode and the rumble are shared through static calls.
 */
#include "player/camera/actor_camera2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/runtime/time.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/water_zone.h"
#include "player/camera/camera_rig_world.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/platform/rumple.h"
#include "story/conversations/conversation.h"
#include "support/allocation_counter.h"
#include "ui/menus/game_menu.h"
#include "world/streaming/region.h"

namespace {

using veyran::testing::PrintTo;

using camera_test::CameraRigWorld;
using camera_test::ExpectNear;
using camera_test::ExpectSameRotation;
using camera_test::PlayerRig;
using engine::Quaternion;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the weight before the rotation and field of view, unlike CameraSource::Create, so most
// calls can stop after it. The caller has to keep the returned pointer, because a rig does not
// keep a request alive once its owner lets go.
std::shared_ptr<CameraSource> Request(CameraPriorityLevel level, const Vector3& position, float weight,
                                      const Quaternion& rotation = engine::math::Identity(), float fov = 60,
                                      bool blocking = false, const char* tag = "Request") {
    return CameraSource::Create(level, position, rotation, fov, weight, blocking, tag);
}

class RigTest : public CameraRigWorld {
protected:
    void SetUp() override { p = MakePlayer("Jory"); }

    // Reads the holder rather than the camera object, since the holder is what the rig moves.
    Vector3 CameraPosition() const { return p.holder->transform().position(); }
    Quaternion CameraRotation() const { return p.holder->transform().rotation(); }

    PlayerRig p;
};

// ---- the blend -----------------------------------------------------------------------------------

TEST_F(RigTest, WithNoRequestTheCameraStandsAtTheOriginWithSixtyDegrees) {
    // Starts from a value other than 60, so the 60 below must have been written by the rig.
    p.gameCamera->SetFieldOfView(30);
    StepFrames(1);
    ExpectNear(CameraPosition(), {0, 0, 0});
    ExpectSameRotation(CameraRotation(), engine::math::Identity());
    EXPECT_FLOAT_EQ(p.gameCamera->fieldOfView(), 60);
    EXPECT_EQ(p.holder->transform().parent(), nullptr) << "the holder moves in world space";
}

TEST_F(RigTest, TheLowestRequestIsTakenExactlyWhateverItsWeight) {
    // The weight of 0.2 is there to be ignored. Blending it up from the origin would leave x at
    // 0.2 instead of 1.
    auto freeRoam =
        Request(CameraPriorityLevel::FreeRoam, {1, 2, 3}, 0.2f, engine::math::Euler(10, 40, 0), 50);
    p.rig->AddCameraSource(freeRoam);
    StepFrames(1);
    ExpectNear(CameraPosition(), {1, 2, 3});
    ExpectSameRotation(CameraRotation(), engine::math::Euler(10, 40, 0));
    EXPECT_FLOAT_EQ(p.gameCamera->fieldOfView(), 50);
}

struct WeightCase {
    const char* name;
    float weight;
    // The weight clamped to the range 0 to 1: 1.7 becomes 1 and -0.4 becomes 0.
    float blended;  // the weight the blend uses
};

class RigWeightTest : public RigTest, public ::testing::WithParamInterface<WeightCase> {};

// Sets a zone at x = 10, turned by 90 degrees with a field of view of 40, over a base at the
// origin with 60. At weight 0.5 the camera stands at x = 5, sees 60 - 20 * 0.5 = 50 degrees and is
// turned by 45.
TEST_P(RigWeightTest, AHigherRequestBlendsByItsWeightClampedToOne) {
    const WeightCase& c = GetParam();
    const Quaternion turned = engine::math::YawRotation(90);
    auto freeRoam = Request(CameraPriorityLevel::FreeRoam, {0, 0, 0}, 1);
    p.rig->AddCameraSource(freeRoam);
    auto zone = Request(CameraPriorityLevel::CameraZone, {10, 0, 0}, c.weight, turned, 40);
    p.rig->AddCameraSource(zone);
    StepFrames(1);
    ExpectNear(CameraPosition(), {10 * c.blended, 0, 0});
    EXPECT_NEAR(p.gameCamera->fieldOfView(), 60 - 20 * c.blended, 1e-4f);
    // Both rotations turn about the vertical axis, so the blended angle is simply the weight's
    // share of 90 degrees.
    ExpectSameRotation(CameraRotation(), engine::math::YawRotation(90 * c.blended));
}

INSTANTIATE_TEST_SUITE_P(Weights, RigWeightTest,
                         ::testing::Values(WeightCase{"Half", 0.5f, 0.5f}, WeightCase{"Full", 1, 1},
                                           WeightCase{"AboveOne", 1.7f, 1}, WeightCase{"Negative", -0.4f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigTest, RequestsAreSortedOnAddHighestFirstAndANewerOneTopsItsLevel) {
    auto zone = Request(CameraPriorityLevel::CameraZone, {0, 0, 0}, 1);
    auto conversation = Request(CameraPriorityLevel::Conversation, {0, 0, 0}, 1);
    auto freeRoam = Request(CameraPriorityLevel::FreeRoam, {0, 0, 0}, 1);
    auto secondZone = Request(CameraPriorityLevel::CameraZone, {0, 0, 0}, 1);
    // Added in mixed order, so the sorted result cannot come from the order of the calls. From the
    // top, the levels are Conversation, CameraZone and FreeRoam.
    p.rig->AddCameraSource(zone);
    p.rig->AddCameraSource(conversation);
    p.rig->AddCameraSource(freeRoam);
    p.rig->AddCameraSource(secondZone);
    // If adding it again moved it, zone would climb above secondZone, which was added later on the
    // same level.
    p.rig->AddCameraSource(zone);  // again: nothing
    EXPECT_THAT(p.rig->cameraSources(),
                ElementsAre(conversation.get(), secondZone.get(), zone.get(), freeRoam.get()));

    // The same two requests go to a second rig in the opposite order, while the first rig still
    // lists them.
    PlayerRig other = MakePlayer("Dax");
    other.rig->AddCameraSource(conversation);
    other.rig->AddCameraSource(zone);
    EXPECT_THAT(other.rig->cameraSources(), ElementsAre(conversation.get(), zone.get())) << "either order";
}

TEST_F(RigTest, ADestroyedRequestLeavesAtOnceAndTheBlendBelowShowsThrough) {
    auto freeRoam = Request(CameraPriorityLevel::FreeRoam, {0, 0, 0}, 1);
    p.rig->AddCameraSource(freeRoam);
    auto smash = Request(CameraPriorityLevel::Smashing, {4, 0, 0}, 1);
    p.rig->AddCameraSource(smash);
    StepFrames(1);
    ExpectNear(CameraPosition(), {4, 0, 0});
    // The list is checked before the next frame, because Destroy itself takes the request out of
    // the rig.
    smash->Destroy();
    EXPECT_EQ(p.rig->cameraSources().size(), 1u);
    StepFrames(1);
    ExpectNear(CameraPosition(), {0, 0, 0});
}

TEST_F(RigTest, MissingOrDestroyedRequestsAreRefusedWithAnError) {
    auto dead =
        Request(CameraPriorityLevel::CameraZone, {0, 0, 0}, 1, engine::math::Identity(), 60, false, "Zone");
    dead->Destroy();
    p.rig->AddCameraSource(dead);
    // The cast settles the argument type, as a bare nullptr would convert just as well to an empty
    // shared pointer.
    p.rig->AddCameraSource(static_cast<CameraSource*>(nullptr));
    EXPECT_THAT(p.rig->cameraSources(), IsEmpty());
    // The message quotes the request's tag, which is why this request has one of its own.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Zone\" was destroyed before it was added"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "was given no request"));
}

TEST_F(RigTest, ARequestWithANonFinitePoseIsLeftOutOfTheBlendAndReportedOnce) {
    auto freeRoam = Request(CameraPriorityLevel::FreeRoam, {1, 0, 0}, 1);
    p.rig->AddCameraSource(freeRoam);
    auto broken =
        Request(CameraPriorityLevel::CameraZone, {5, 0, 0}, 1, engine::math::Identity(), 60, false, "Bad");
    p.rig->AddCameraSource(broken);
    // Broken after it was added, so the rig has to check the pose on each frame and not just on
    // entry. One NaN let into the blend would spread to the camera's position.
    broken->position.x = std::numeric_limits<float>::quiet_NaN();
    StepFrames(3);
    ExpectNear(CameraPosition(), {1, 0, 0});
    // Three frames with the same bad pose must give one error, not three.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Bad\" has a pose"), 1);
    // The request stayed in the list while it was left out, so a finite pose brings it back
    // without adding it again.
    broken->position.x = 5;
    StepFrames(1);
    ExpectNear(CameraPosition(), {5, 0, 0});
}

TEST_F(RigTest, TheYawRotatorTakesTheCameraHeadingOnly) {
    auto request = Request(CameraPriorityLevel::FreeRoam, {0, 0, 0}, 1, engine::math::Euler(35, 120, 0));
    p.rig->AddCameraSource(request);
    StepFrames(1);
    // The pitch of 35 degrees is dropped and the yaw of 120 kept.
    ExpectSameRotation(p.rig->yawRotator()->rotation(), engine::math::YawRotation(120));
    // Looking straight down, the forward direction has no horizontal part to take a yaw from. The
    // rotator then falls back to no rotation instead of keeping the last heading.
    request->rotation = engine::math::Euler(90, 120, 0);  // straight down: no heading
    StepFrames(1);
    ExpectSameRotation(p.rig->yawRotator()->rotation(), engine::math::Identity());
}

TEST_F(RigTest, UpdateDebugListsTheRequestsHighestFirst) {
    auto freeRoam =
        Request(CameraPriorityLevel::FreeRoam, {}, 1, engine::math::Identity(), 60, false, "FreeRoam");
    p.rig->AddCameraSource(freeRoam);
    auto zone = Request(CameraPriorityLevel::CameraZone, {}, 0.456f, engine::math::Identity(), 60, false,
                        "CameraZone");
    p.rig->AddCameraSource(zone);
    // Called directly, without a frame. Weights are printed with two decimals, so 0.456 reads
    // 0.46, and the zone comes first although it was added second.
    p.rig->UpdateDebug();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "CameraZone: 0.46    FreeRoam: 1.00    "));
}

// ---- obstacles -----------------------------------------------------------------------------------

class RigObstacleTest : public RigTest {
protected:
    // The request stands 5 m behind the cast origin at (0, 1.5, 0); walls cross the line at z = -3.
    static constexpr float kWallFace = -2.9f;
    // The cast starts this far along the line from the origin. With the face 2.9 m away and a
    // radius of 0.2, the hit distance is 2.9 - 0.2 - 0.25 = 2.45.
    static constexpr float kBuffer = 0.25f;
    // Where the 0.2 m sphere touches the wall face, measured from the cast's start (0.25 m out).
    static constexpr float kHitDistance = -kWallFace - Actor_Camera2::kCastRadius - kBuffer;

    void SetUp() override {
        RigTest::SetUp();
        // Stands at the height of the cast origin, so the cast runs level along z and the
        // distances can be worked out on one axis. The last argument makes the request blocking.
        request = Request(CameraPriorityLevel::FreeRoam, {0, kCastHeight, -5}, 1, engine::math::Identity(),
                          60, true);
        p.rig->AddCameraSource(request);
    }
    void Settle() { StepSeconds(5); }  // the distance has eased all the way out
    // Takes the z of the face nearer the cast origin. The box is 0.2 thick and centred 0.1 behind
    // that, so WallAt(-2.9f) fills -2.9 to -3.1.
    engine::GameObject* WallAt(float z, const char* layer = "Ground") {
        return Wall({0, kCastHeight, z - 0.1f}, {4, 4, 0.2f}, layer);
    }

    std::shared_ptr<CameraSource> request;
};

TEST_F(RigObstacleTest, ANewBlockingRequestGrowsOutFromTheCastOriginAtTheEasingRate) {
    StepFrames(1);
    // The distance starts at 0 and each frame closes a fixed share of the gap that is left, so the
    // first step is that share of the full 5 m.
    EXPECT_NEAR(request->currentRaycastDistance, 5 * kFrame * Actor_Camera2::kDistanceEaseRate, 1e-4f);
    Settle();
    EXPECT_NEAR(request->currentRaycastDistance, 5, 1e-3f);
    ExpectNear(CameraPosition(), {0, kCastHeight, -5}, 1e-3f);
}

TEST_F(RigObstacleTest, AWallSnapsTheCameraInAndItEasesBackOutWhenTheWallGoes) {
    Settle();
    engine::GameObject* wall = WallAt(-2.9f);
    // One frame is enough, because moving in is not eased; easing here would leave the camera
    // behind the wall for a while.
    StepFrames(1);
    EXPECT_NEAR(request->currentRaycastDistance, kHitDistance, 2e-3f);
    // The hit distance is used from the cast origin without adding the buffer back. The sphere
    // touches the wall with its centre at z = -2.7, and the camera stops at -2.45, a buffer's
    // length nearer.
    ExpectNear(CameraPosition(), {0, kCastHeight, -kHitDistance}, 2e-3f);

    // Removed at once, so the next frame's cast no longer meets it.
    engine::DestroyImmediate(wall);
    const float before = request->currentRaycastDistance;
    StepFrames(1);
    // The gap is 5 - 2.45 = 2.55 at this point, and one frame closes its eased share of that
    // rather than of the full 5 m.
    EXPECT_NEAR(request->currentRaycastDistance,
                before + (5 - before) * kFrame * Actor_Camera2::kDistanceEaseRate, 1e-4f);
}

TEST_F(RigObstacleTest, WithoutSmoothingTheCameraSnapsOutToo) {
    // The request is new and its distance still 0, so reaching 5 in one frame shows that the
    // easing is skipped.
    request->raycastSmoothing = false;
    StepFrames(1);
    EXPECT_NEAR(request->currentRaycastDistance, 5, 1e-4f);
}

TEST_F(RigObstacleTest, IgnoredObjectsAndDryTriggerLayerCollidersDoNotBlock) {
    Settle();
    engine::GameObject* ignored = WallAt(-2.9f);
    // The set is static, so an object put in it is ignored by every rig.
    Actor_Camera2::blockerIgnoreObjects().insert(engine::Ref<engine::GameObject>(ignored));
    WallAt(-3.4f, "Trigger");  // a solid collider on the trigger layer that is not water
    engine::GameObject* farther = WallAt(-3.9f);
    StepFrames(1);
    // The face at -3.9 gives 3.9 - 0.2 - 0.25 = 3.45, which is 1 m beyond the usual hit. Neither
    // the ignored wall nor the dry trigger in front may end the search.
    EXPECT_NEAR(request->currentRaycastDistance, kHitDistance + 1, 2e-3f) << "the next valid hit along";

    farther->AddComponent<WaterZone>();  // still on "Ground"; the water below makes the difference
    // Stands where the dry trigger wall stands, on the same layer. The WaterZone alone makes it
    // block, at 3.4 - 0.45 = 2.95.
    engine::GameObject* water = WallAt(-3.4f, "Trigger");
    water->AddComponent<WaterZone>();
    StepFrames(1);
    EXPECT_NEAR(request->currentRaycastDistance, kHitDistance + 0.5f, 2e-3f);
}

TEST_F(RigObstacleTest, ReturningToTheMenuEmptiesTheIgnoreSet) {
    Actor_Camera2::blockerIgnoreObjects().insert(engine::Ref<engine::GameObject>(WallAt(-2.9f)));
    // Raises the event itself, with no real return to the menu, since the ignore set listens to
    // it. Entries left in the static set would otherwise carry over into the next game.
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_THAT(Actor_Camera2::blockerIgnoreObjects(), IsEmpty());
}

TEST_F(RigObstacleTest, ARequestAtTheCastOriginStaysThere) {
    // The line from the cast origin to the request now has no length and so no direction to cast
    // in. The distance must come out as exactly 0, with nothing logged.
    request->position = {0, kCastHeight, 0};
    StepFrames(1);
    ExpectNear(CameraPosition(), {0, kCastHeight, 0});
    EXPECT_FLOAT_EQ(request->currentRaycastDistance, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(RigObstacleTest, AFrameOfTwoSplitRigsWithBlockingRequestsAllocatesNothing) {
    PlayerRig second = MakePlayer("Dax", {2, 0, 0});
    auto secondRequest =
        Request(CameraPriorityLevel::FreeRoam, {2, kCastHeight, -5}, 1, engine::math::Identity(), 60, true);
    second.rig->AddCameraSource(secondRequest);
    auto zone =
        Request(CameraPriorityLevel::CameraZone, {1, 3, -4}, 0.5f, engine::math::YawRotation(20), 50, true);
    // One blocking request sits in both rigs at half weight, so the measured frames include a
    // shared request and a real blend.
    p.rig->AddCameraSource(zone);
    second.rig->AddCameraSource(zone);
    WallAt(-2.9f);
    // Splitting the screen and starting a shake bring those paths into the measured frames as
    // well.
    Multiplayer::BeginMultiplayer();
    p.rig->ShakeCamera(0.5f);
    StepFrames(10);  // textures made, buffers at working size
    // Made after the warm-up, so that one-time allocations do not count.
    veyran::testing::AllocationCounter counter;
    StepFrames(5);
    EXPECT_EQ(counter.count(), 0);
}

// ---- shake ---------------------------------------------------------------------------------------

TEST_F(RigTest, TheScreenShakeEventShakesByItsAmountVerticallyForOneSecond) {
    auto* shakeEvent = engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>("ScreenShake");
    PlayerRig shaken = MakePlayer("Shaken");
    shaken.rig->SetScreenShakeEvent(shakeEvent);
    // Comes after the event is set and before it is raised, so the rig is listening when the
    // payload arrives.
    shaken.actor->AssignActorReferences();
    Corvo::Common::GameEvents::GameEventInfo payload;
    payload.PutFloat("Amount", 1);
    Corvo::Common::GameEvents::GameEventManager::Invoke(shakeEvent, payload);
    // The power is taken from the payload at once, before any frame runs.
    EXPECT_FLOAT_EQ(shaken.rig->cameraShakePower(), 1);

    StepFrames(1);
    const float phase = kFrame * Actor_Camera2::kShakePhaseRate;  // 1 radian per frame
    EXPECT_FLOAT_EQ(shaken.rig->cameraShakeTimer(), phase);
    EXPECT_FLOAT_EQ(shaken.rig->cameraShakePower(), 1 - kFrame);
    // Uses the phase after it has advanced and the power after it has decayed, so the order within
    // the frame matters. The sideways and forward parts stay 0.
    ExpectNear(shaken.rig->cameraShakeOffset(), {0, std::sin(phase) * (1 - kFrame) * 0.333f, 0});
    // Makes eight frames in all. At 1 radian each the phase would reach 8, well past 2 pi (about
    // 6.28), if it did not wrap.
    StepFrames(7);
    EXPECT_LE(shaken.rig->cameraShakeTimer(), 2 * engine::math::kPi) << "the phase wraps";
    StepSeconds(1);
    // The power falls by 1 per second and has had more than a second by now, so it must stop at 0
    // instead of turning negative.
    EXPECT_FLOAT_EQ(shaken.rig->cameraShakePower(), 0);
    ExpectNear(shaken.rig->cameraShakeOffset(), {0, 0, 0});
}

TEST_F(RigTest, AWeakerShakeKeepsThePowerButStillRumbles) {
    PlayerRig rumbling =
        MakePlayer("Rumbling", {0, 0, 0}, true, [](engine::GameObject& o) -> std::vector<ActorBehaviour*> {
            // Gives the actor an input behaviour with both of its systems, so that a shake has a
            // controller input to send its rumble through.
            auto* input = o.AddComponent<Actor_Input>();
            input->SetInputSystems(o.AddComponent<InputSystem_Character>(),
                                   o.AddComponent<InputSystem_Menu>());
            return {input};
        });
    rumbling.rig->ShakeCamera(1);
    StepSeconds(0.2f);
    // A shake of 1 loses 0.2 in 0.2 seconds. The second shake of 0.5 is weaker than the 0.8 that
    // remains, so it may not replace it.
    EXPECT_NEAR(rumbling.rig->cameraShakePower(), 0.8f, 1e-4f);
    // Kept so that the routine started by the second shake can be told apart from this one.
    const engine::RoutineHandle first = Rumple::rumbleRoutine();
    EXPECT_TRUE(first);
    rumbling.rig->ShakeCamera(0.5f);
    EXPECT_NEAR(rumbling.rig->cameraShakePower(), 0.8f, 1e-4f);
    EXPECT_NE(Rumple::rumbleRoutine(), first) << "a new rumble was asked for";
}

// ---- split screen --------------------------------------------------------------------------------

class RigSplitScreenTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        // Made after p, which the tests below expect to be the lead player.
        second = MakePlayer("Dax", {2, 0, 0});
    }
    PlayerRig second;
};

TEST_F(RigTest, OnePlayerRendersFullScreen) {
    StepFrames(1);
    EXPECT_EQ(p.gameCamera->rect(), (engine::ViewportRect{0, 0, 1, 1}));
    EXPECT_TRUE(p.gameCamera->renderedThisFrame());
    EXPECT_TRUE(p.lodCamera->enabled());
    EXPECT_EQ(p.lod->multiplayerMode(), LODEffect::MultiplayerMode::SinglePlayer);
    EXPECT_TRUE(p.lod->isLeadPlayer());
}

TEST_F(RigSplitScreenTest, SplitTwoPlayersShareTheScreenLeadOnTheLeft) {
    Multiplayer::BeginMultiplayer();
    StepFrames(1);
    EXPECT_EQ(p.gameCamera->rect(), (engine::ViewportRect{0, 0, 0.5f, 1}));
    // The rectangle reads x, y, width, height: the right half starts at 0.5 and is 0.5 wide.
    EXPECT_EQ(second.gameCamera->rect(), (engine::ViewportRect{0.5f, 0, 0.5f, 1}));
    EXPECT_TRUE(p.gameCamera->renderedThisFrame());
    EXPECT_TRUE(second.gameCamera->renderedThisFrame());
    EXPECT_EQ(p.lod->multiplayerMode(), LODEffect::MultiplayerMode::Multiplayer1);
    EXPECT_EQ(second.lod->multiplayerMode(), LODEffect::MultiplayerMode::Multiplayer2);
    EXPECT_FALSE(second.lod->isLeadPlayer());
}

TEST_F(RigSplitScreenTest, UnsplitOnlyTheLeadRendersFullScreen) {
    Multiplayer::BeginMultiplayer();
    // Runs one split frame first, so that unsplitting has half-width viewports to restore.
    StepFrames(1);
    Multiplayer::UnsplitCamera();
    StepFrames(1);
    EXPECT_EQ(p.gameCamera->rect(), (engine::ViewportRect{0, 0, 1, 1}));
    EXPECT_EQ(second.gameCamera->rect(), (engine::ViewportRect{0, 0, 1, 1}));
    EXPECT_TRUE(p.gameCamera->renderedThisFrame());
    // Both viewports are full size now, so a second camera that still rendered would cover the
    // lead's picture.
    EXPECT_FALSE(second.gameCamera->renderedThisFrame());
    EXPECT_EQ(p.lod->multiplayerMode(), LODEffect::MultiplayerMode::SinglePlayer);
}

TEST_F(RigSplitScreenTest, WithThePauseMenuOpenNoPlayerCameraRenders) {
    Multiplayer::BeginMultiplayer();
    // The menu component just has to exist; no button or menu call is needed to stop the
    // rendering.
    engine::GameObject::Create("GameMenu")->AddComponent<GameMenu>();
    StepFrames(1);
    for (const PlayerRig* rig : {&p, &second}) {
        EXPECT_FALSE(rig->gameCamera->renderedThisFrame());
        EXPECT_FALSE(rig->lodCamera->enabled());
    }
}

TEST_F(RigTest, WithoutAPlayerBehaviourTheViewportsAreLeftAlone) {
    PlayerRig npc = MakePlayer("Npc", {0, 0, 0}, false);
    // An unusual rectangle, so that a write by the rig could not go unnoticed.
    npc.gameCamera->SetRect({0.1f, 0.1f, 0.2f, 0.2f});
    StepFrames(1);
    EXPECT_EQ(npc.gameCamera->rect(), (engine::ViewportRect{0.1f, 0.1f, 0.2f, 0.2f}));
    EXPECT_FALSE(npc.regionAgent->activeSelf());
}

// ---- region agent --------------------------------------------------------------------------------

TEST_F(RigSplitScreenTest, AConversationThatAsksForItKeepsTheLeadsRegionAgentOnUntilItEnds) {
    // A region around the players, so the agent's work shows.
    runtime->scenes().AddToCatalog("Square Content", [](engine::Scene&) {});
    engine::GameObject* square = engine::GameObject::Create("Square");
    // The layer has to be set for the region to be found, and its scene name has to match the
    // catalogue entry added above.
    square->SetLayer(engine::LayerMask::NameToLayer("Regions"));
    auto* region = square->AddComponent<Corvo::OpenWorld::RegionLoading::Region>();
    region->SetSceneName("Square Content");

    auto* conversation = engine::GameObject::Create("Talk")->AddComponent<Conversation>();
    // The request for region loading is a setting of the conversation, not of the player or the
    // rig.
    conversation->SetUseRegionLoadingOnCamera(true);
    // Both players join the same conversation, so being the lead is what sets them apart in the
    // checks below.
    p.conversation->StartConversation(conversation);
    second.conversation->StartConversation(conversation);
    StepFrames(1);
    EXPECT_TRUE(p.regionAgent->activeSelf());
    EXPECT_FALSE(second.regionAgent->activeSelf()) << "lead player only";
    // The agent was switched on during the previous frame and needs another one before it has
    // joined the region.
    StepFrames(1);
    EXPECT_EQ(p.regionAgentBehaviour->currentRegions().count(region), 1u) << "the agent streams while on";

    p.conversation->StopConversation();
    StepFrames(1);
    EXPECT_TRUE(p.regionAgent->activeSelf()) << "let go one frame after the end";
    StepFrames(1);
    EXPECT_FALSE(p.regionAgent->activeSelf());
    // Checked from the region's side, because an agent left in this list would still count as
    // being there.
    EXPECT_TRUE(region->currentAgents().empty()) << "and leaves what it joined when switched off";

    // Has no region loading set, so a conversation by itself must not switch the agent on.
    auto* quip = engine::GameObject::Create("Quip")->AddComponent<Conversation>();
    p.conversation->StartConversation(quip);
    StepFrames(1);
    EXPECT_FALSE(p.regionAgent->activeSelf());
}

// ---- ending --------------------------------------------------------------------------------------

// An owner that keeps its request as a member, as abilities and zones do.
class RequestOwner : public engine::Component {
public:
    // Held by the component alone, so the request's life ends with the component's.
    std::shared_ptr<CameraSource> request = CameraSource::Create(
        CameraPriorityLevel::Smashing, {3, 0, 0}, engine::math::Identity(), 60, 1, false, "Smashing");
};

TEST_F(RigSplitScreenTest, AnOwnerThatEndsTakesItsRequestOutOfEveryRig) {
    auto* owner = engine::GameObject::Create("Smasher")->AddComponent<RequestOwner>();
    p.rig->AddCameraSource(owner->request);
    second.rig->AddCameraSource(owner->request);
    // Nothing calls Destroy on the request itself; losing its owner must be enough. The object
    // goes at the end of the frame, so one frame is stepped before the lists are read.
    engine::Destroy(&owner->gameObject());
    StepFrames(1);
    EXPECT_THAT(p.rig->cameraSources(), IsEmpty());
    EXPECT_THAT(second.rig->cameraSources(), IsEmpty());
}

TEST_F(RigTest, TheRigsEndDestroysTheDetachedHolderAndLeavesItsRequestsToTheirOwners) {
    // A Ref turns false once its object is destroyed, while the plain pointer in p would be left
    // dangling.
    engine::Ref<engine::GameObject> holder(p.holder);
    auto zone = Request(CameraPriorityLevel::CameraZone, {0, 0, 0}, 1);
    p.rig->AddCameraSource(zone);
    // The holder has no parent, so it does not go with the player's object as a child would. The
    // rig has to destroy it as it ends.
    engine::Destroy(p.object);
    StepFrames(1);
    EXPECT_FALSE(holder);
    // The zone belongs to the test, so the rig may forget it but not destroy it.
    EXPECT_FALSE(zone->destroyed());
    zone->Destroy();  // reaches no rig that has gone
}

}  // namespace
