#include "world/movers/chase_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/movement/actor_movement.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"
#include "world/movers/chase_world.h"
#include "world/movers/morvane_path_follower.h"
#include "world/movers/path_object.h"

namespace {

using Corvo::Common::GameEvents::GameEventManager;
using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::GameEventRecorder;

constexpr float kFail = 40;
constexpr float kVeryFast = 20;

// A runner on a 200 m straight path with the bands (2 to 10 m: 8 m/s) and (10 to 30 m: 5 m/s), and
// two checkpoints: the first reached at 10 m (runner back to 5 m, players to z = 2), the second at
// 100 m (runner back to 95 m, players to z = 90).
class ChaseControllerTest : public veyran::testing::ChaseWorld {
protected:
    ChaseControllerTest() {
        veyran::content::Hero hero = MakePlayer("Jory", {0, 0, 0});
        jory = hero.actor;
        joryFacing = std::make_unique<EventRecorder<float>>(hero.mover->alignYawInputEvent());
        path = MakeStraightPath("Chase path", 200);
        runner = engine::GameObject::Create("Runner");
        pathObject = runner->AddComponent<PathObject>();
        pathObject->SetPath(path);
        runner->AddComponent<MorvanePathFollower>()->SetPathObject(pathObject);
        chase = engine::GameObject::Create("Chase")->AddComponent<ChaseController>();
        chase->SetPathObject(pathObject);
        chase->SetChaseObject(runner);
        chase->SetFailDistance(kFail);
        chase->SetVeryFastSpeed(kVeryFast);
        chase->SetChaseSpeeds({{8, {2, 10}}, {5, {10, 30}}});
        chase->SetCheckpoints(
            {{10, 5, Marker("Reset 1", {0, 0, 2}, 90)}, {100, 95, Marker("Reset 2", {0, 0, 90})}});
        StepFrames(2);
    }

    // The player where he is told to stand and the runner `ahead` path metres in front of him (behind
    // him when negative), then one frame of the chase.
    void Stage(const Vector3& player, float ahead) {
        jory->transform().SetPosition(player);
        pathObject->SetPathDistance(player.z + ahead);
        StepFrames(1);
    }
    Vector3 Feet() const { return jory->transform().position(); }

    Actor* jory = nullptr;
    std::unique_ptr<EventRecorder<float>> joryFacing;  // the yaws he was turned to
    engine::PathComponent* path = nullptr;
    engine::GameObject* runner = nullptr;
    PathObject* pathObject = nullptr;
    ChaseController* chase = nullptr;
};

TEST_F(ChaseControllerTest, WaitsAtThePathsStartUntilStarted) {
    EXPECT_FALSE(chase->chaseActive());
    jory->transform().SetPosition({0, 0, 20});
    StepSeconds(1);
    EXPECT_EQ(pathObject->distanceOnPath(), 0);
    EXPECT_EQ(chase->targetSpeed(), 0);

    GameEventManager::Invoke(globals->chaseStartEvent.Get(), nullptr);
    EXPECT_TRUE(chase->chaseActive());
    StepSeconds(1);
    EXPECT_GT(pathObject->distanceOnPath(), 1);  // overtaken: off it goes
}

struct BandCase {
    std::string name;
    float behind;  // path metres the player is behind the runner
    float speed;   // the target it gives
};
class ChaseBandTest : public ChaseControllerTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(ChaseBandTest, TheRunnersSpeedFollowsHowFarThePlayerIsBehind) {
    chase->StartChase();
    Stage({0, 0, 20}, GetParam().behind);
    EXPECT_FLOAT_EQ(chase->targetSpeed(), GetParam().speed);
    EXPECT_EQ(chase->checkpointIndex(), 0);  // 20 m is past the first checkpoint only

    // The speed eases toward the target rather than jumping to it.
    StepFrames(1);
    if (GetParam().speed > 0) {
        EXPECT_GT(chase->currentSpeed(), 0);
        EXPECT_LT(chase->currentSpeed(), GetParam().speed);
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, ChaseBandTest,
                         ::testing::Values(BandCase{"JustInsideTheNearBand", 9.98f, 8},
                                           BandCase{"OnTheBorderOfTwoBands", 10.0f, 0},
                                           BandCase{"JustInsideTheFarBand", 10.02f, 5},
                                           BandCase{"DeepInTheFarBand", 25.0f, 5},
                                           BandCase{"PastTheLastBand", 35.0f, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ChaseControllerTest, RunsVeryFastWhenThePlayerIsCloseOrHasOvertakenIt) {
    chase->StartChase();
    Stage({0, 0, 20}, 3);  // 3 m ahead of him: within 5 m
    EXPECT_FLOAT_EQ(chase->targetSpeed(), kVeryFast);
    Stage({0, 0, 20}, -3);  // 3 m behind him, still within 5 m
    EXPECT_FLOAT_EQ(chase->targetSpeed(), kVeryFast);
    Stage({0, 0, 20}, -10);  // overtaken, 10 m off
    EXPECT_FLOAT_EQ(chase->targetSpeed(), kVeryFast);
    Stage({0, 0, 20}, 6);  // back in front: the near band, not the very-fast speed
    EXPECT_FLOAT_EQ(chase->targetSpeed(), 8);
}

struct FailCase {
    std::string name;
    Vector3 player;
    float ahead;
};
class ChaseFailTest : public ChaseControllerTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ChaseFailTest, FallingTooFarBehindResetsTheRunnerAndTeleportsThePlayers) {
    Actor* dax = MakePlayer("Dax", {4, 0, 0}).actor;
    chase->StartChase();
    StepSeconds(0.5f);  // the runner is off and moving
    ASSERT_GT(chase->currentSpeed(), 0);

    Stage(GetParam().player, GetParam().ahead);
    EXPECT_FLOAT_EQ(pathObject->distanceOnPath(), 5);  // the first checkpoint's reset distance
    EXPECT_EQ(chase->currentSpeed(), 0);
    EXPECT_EQ(chase->targetSpeed(), 0);
    StepSeconds(0.5f);
    EXPECT_NEAR(Feet().z, 2, 0.1f);
    EXPECT_NEAR(Feet().x, 0, 0.1f);
    ASSERT_FALSE(joryFacing->empty());
    EXPECT_NEAR(joryFacing->last(), 90, 0.5f);
    EXPECT_LT(glm::distance(dax->transform().position(), Feet()), 1.5f);  // beside him
    EXPECT_GE(chase->checkpointIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fails, ChaseFailTest,
                         ::testing::Values(FailCase{"AlongThePath", {0, 0, 20}, kFail + 5},
                                           // Only 5 m behind along the path, but 45 m off to the side of it.
                                           FailCase{"InStraightGroundDistance", {45, 0, 20}, 5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ChaseControllerTest, AResetUsesTheLastCheckpointReachedAndTheFirstBeforeAny) {
    chase->StartChase();
    // A reset before any checkpoint is reached goes to the first one.
    GameEventManager::Invoke(globals->chaseResetEvent.Get(), nullptr);
    EXPECT_EQ(chase->checkpointIndex(), -1);
    EXPECT_FLOAT_EQ(pathObject->distanceOnPath(), 5);
    StepSeconds(0.5f);  // the players' teleport
    EXPECT_NEAR(Feet().z, 2, 0.1f);

    Stage({0, 0, 110}, 6);  // reaches both checkpoints at once: the last wins
    EXPECT_EQ(chase->checkpointIndex(), 1);
    Stage({0, 0, 110}, kFail + 10);
    EXPECT_FLOAT_EQ(pathObject->distanceOnPath(), 95);
    StepSeconds(0.5f);
    EXPECT_NEAR(Feet().z, 90, 0.1f);

    // Back before the first checkpoint's distance, the reached one holds.
    Stage({0, 0, 20}, 6);
    EXPECT_EQ(chase->checkpointIndex(), 1);
}

TEST_F(ChaseControllerTest, EventPointsFireOnceAndAgainAfterAResetTakesTheRunnerBackBeforeThem) {
    GameEventRecorder passed30("Passed 30"), rewound30("Rewound 30");
    GameEventRecorder passed150("Passed 150"), rewound150("Rewound 150");
    ChaseEventPoint at30{30, {passed30.Send()}, {rewound30.Send()}, false};
    ChaseEventPoint at150{150, {passed150.Send()}, {rewound150.Send()}, false};
    chase->SetEventPoints({at30, at150});
    chase->StartChase();

    Stage({0, 0, 28}, 6);
    Stage({0, 0, 28}, 7);
    EXPECT_EQ(passed30.count(), 1u);
    EXPECT_TRUE(chase->eventPoints()[0].triggered);

    GameEventManager::Invoke(globals->chaseResetEvent.Get(), nullptr);
    EXPECT_EQ(rewound30.count(), 1u);
    EXPECT_EQ(rewound150.count(), 0u);  // never passed: nothing to undo
    EXPECT_FALSE(chase->eventPoints()[0].triggered);
    GameEventManager::Invoke(globals->chaseResetEvent.Get(), nullptr);
    EXPECT_EQ(rewound30.count(), 1u);  // already re-armed

    Stage({0, 0, 28}, 6);
    EXPECT_EQ(passed30.count(), 2u);
    EXPECT_EQ(passed150.count(), 0u);
}

TEST_F(ChaseControllerTest, EndsNearThePathsEndAndSlowsToRest) {
    chase->StartChase();
    Stage({0, 0, 195}, 199.5f - 195);  // within a metre of the end; the player is very close
    EXPECT_TRUE(chase->reachedEnd());
    EXPECT_EQ(chase->targetSpeed(), 0);
    Stage({0, 0, 20}, 180);  // far behind: an ended chase no longer resets
    EXPECT_TRUE(chase->reachedEnd());
    EXPECT_GT(pathObject->distanceOnPath(), 199);
}

TEST_F(ChaseControllerTest, TheRunnerIsPlacedFromItsPathDistanceFacingAlongThePath) {
    chase->StartChase();
    Stage({0, 0, 20}, 6);
    StepFrames(1);
    EXPECT_NEAR(runner->transform().position().z, pathObject->distanceOnPath(), 0.01f);
    EXPECT_NEAR(runner->transform().eulerAngles().y, 0, 0.5f);
}

// ---- authoring errors -----------------------------------------------------------------------------

TEST(ChaseControllerAuthoring, AChaseWithoutAPathObjectOrRunnerLogsOnceAndDoesNothing) {
    engine::LogCapture log;
    engine::Runtime runtime;
    auto* chase = engine::GameObject::Create("Chase")->AddComponent<ChaseController>();
    chase->StartChase();
    runtime.StepFrames(20, 0.02f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ChaseController on \"Chase\": it needs a path object"), 1);
    EXPECT_EQ(chase->targetSpeed(), 0);
}

TEST_F(ChaseControllerTest, AZeroLengthPathEndsTheChaseAtOnce) {
    auto* point = MakePath("Point", {{0, 0, 5}});
    auto* object = engine::GameObject::Create("Still runner");
    auto* still = object->AddComponent<PathObject>();
    still->SetPath(point);
    auto* stillChase = engine::GameObject::Create("Still chase")->AddComponent<ChaseController>();
    stillChase->SetPathObject(still);
    stillChase->SetChaseObject(object);
    stillChase->SetCheckpoints({{0, 0, Marker("Still reset", {0, 0, 0})}});
    stillChase->StartChase();
    StepFrames(3);
    EXPECT_EQ(stillChase->GetPlayerDistanceOnPath(*jory), 0);
    EXPECT_TRUE(stillChase->reachedEnd());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Still chase"));
}

TEST_F(ChaseControllerTest, AChaseWithoutCheckpointsSaysSoOnceAndKeepsRunning) {
    chase->SetCheckpoints({});
    chase->StartChase();
    for (int i = 0; i < 5; ++i) Stage({0, 0, 20}, kFail + 5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "a reset found no checkpoint"), 1);
    EXPECT_FLOAT_EQ(pathObject->distanceOnPath(), 20 + kFail + 5);  // staged there each frame, never reset
}

}  // namespace
