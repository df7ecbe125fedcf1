/*
 * Runs a whole villain chase in a stepped world and checks what the director does to the villain,
 * the player, the fall volume and the rising obstacle. The fixture only wires these together; the
 * chase starts by itself three seconds into stepped time, so tests that need it running step 3.1 s
 * first. From there the player is moved along with the villain at a chosen gap, which decides the
 * villain's speed state, or is left too far behind, which forces a reset. Checkpoint events choose
 * the path a reset goes back to. The closing tests cover missing references, which are logged once
 * however often they matter.
 */
#include "world/movers/chase_director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "world/movers/chase_world.h"
#include "world/movers/morvane_controller.h"
#include "world/movers/morvane_trigger_object.h"
#include "world/movers/path_follower_obj.h"
#include "world/movers/reset_checkpoint_trigger.h"

namespace {

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using engine::Vector3;
using SpeedState = PathFollowerObj::SpeedState;

// The villain over two 30 m paths end to end along +z (slow 2, normal 5, fast 9 m/s, quick to
// change speed), fast within 5 m of the player, slow beyond 15 m, reset beyond 30 m; one fall
// volume, and an obstacle spot at z = 10 that his 4 m box raises.
class ChaseDirectorTest : public veyran::testing::ChaseWorld {
protected:
    // The player starts 8 m behind the villain, between the 5 m and 15 m limits, so the chase
    // opens at normal speed and cannot reset before a test moves him.
    ChaseDirectorTest() {
        const veyran::content::Hero hero = MakePlayer("Jory", {0, 0, -8});
        jory = hero.actor;
        capsule = hero.capsule;
        villain = Marker("Morvane", {0, 0, 0});
        follower = villain->AddComponent<PathFollowerObj>();
        follower->SetSpeeds(2, 5, 9);
        // At 100 m/s per second the villain reaches 5 m/s in about 0.05 s, so the tests can work
        // out his position as speed times time.
        follower->SetAcceleration(100);
        auto* box = villain->AddComponent<engine::BoxCollider>();
        box->SetSize({4, 4, 4});
        box->SetIsTrigger(true);
        controller = villain->AddComponent<MorvaneController>();
        controller->SetCollider(box);
        // This mask has to include the layer MakeSpot gives the spot, or the villain's box would
        // pass over it without raising anything.
        controller->SetTriggerLayer(engine::LayerMask::GetMask("Trigger"));
        spot = MakeSpot();

        checkPointEvent = engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>("ChaseCheckPoint");
        fall = Marker("Pit", {50, -5, 0})->AddComponent<ResetCheckpointTrigger>();
        director = engine::GameObject::Create("Villain chase")->AddComponent<ChaseDirector>();
        // The link runs both ways: the volume needs the director to ask for a reset, and the
        // director needs the volume in its list to switch it on and re-arm it when a chase starts.
        fall->SetChaseDirector(director);
        director->SetFollower(follower);
        director->SetChasePaths({MakeStraightPath("Leg 1", 30), MakeStraightPath("Leg 2", 30, {0, 0, 30})});
        director->SetCheckPointEvent(checkPointEvent);
        director->SetMorvaneController(controller);
        director->SetFallTriggers({fall});
        director->SetDistances(5, 15, 30);
    }

    // Builds the obstacle spot with a 1 m trigger box at z = 10. The villain's 4 m box reaches 2 m
    // ahead of him, so the two begin to overlap when he is at about z = 7.5 and part at about z =
    // 12.5.
    MorvaneTriggerObject* MakeSpot() {
        engine::GameObject* object = Marker("Spot", {0, 0, 10});
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetSize({1, 1, 1});
        collider->SetIsTrigger(true);
        auto* made = object->AddComponent<MorvaneTriggerObject>();
        // The prefab's builder adds nothing, as the tests look only at whether the spot is
        // triggered and not at the rock itself.
        made->SetObstacle(engine::Assets::Create<engine::Prefab>("Rock", [](engine::GameObject&) {}));
        made->SetSpawnLocation(Marker("Spot rising", {0, -1, 10}));
        made->SetRaise({0, 1, 0}, 0.1f, engine::AnimationCurve::Linear(0, 0, 1, 1));
        return made;
    }

    // Frames in which the player keeps `gap` metres behind the villain along +z.
    void Follow(float seconds, float gap) {
        for (float t = 0; t < seconds; t += kFrame) {
            // The player is placed from where the villain stood after the last frame, so the gap
            // can be off by one frame of the villain's movement, under 0.2 m even at 9 m/s.
            jory->transform().SetPosition(villain->transform().position() - Vector3(0, 0, gap));
            StepFrames(1);
        }
    }
    // The event is invoked directly, with no frame stepped, so callers can check the director's
    // checkpoint on the next line.
    void SendCheckPoint(const std::string& id, int index) {
        GameEventInfo payload;
        payload.PutString("ID", id);
        payload.PutInt("CheckPointIndex", index);
        GameEventManager::Invoke(checkPointEvent, payload);
    }
    Vector3 Feet() const { return jory->transform().position(); }

    Actor* jory = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::GameObject* villain = nullptr;
    PathFollowerObj* follower = nullptr;
    MorvaneController* controller = nullptr;
    MorvaneTriggerObject* spot = nullptr;
    Corvo::Common::GameEvents::GameEventData* checkPointEvent = nullptr;
    ResetCheckpointTrigger* fall = nullptr;
    ChaseDirector* director = nullptr;
};

TEST_F(ChaseDirectorTest, AfterThreeSecondsTheVillainRunsEachPathInTurnAndTheChaseEnds) {
    // Checked on both sides of the three-second mark: at 2.9 s the fall volume is still inactive
    // and the villain at rest, and at 3.1 s both have changed.
    StepSeconds(2.9f);
    EXPECT_FALSE(fall->gameObject().activeSelf());
    EXPECT_FALSE(follower->moving());
    EXPECT_FALSE(director->checkingDistance());
    StepSeconds(0.2f);
    EXPECT_TRUE(fall->gameObject().activeSelf());
    EXPECT_TRUE(follower->moving());
    EXPECT_TRUE(director->checkingDistance());
    EXPECT_EQ(director->currentPathIndex(), 0);

    Follow(8, 10);  // 30 m at the normal 5 m/s
    // Eight seconds at 5 m/s are about 40 m, so the villain finished the first 30 m path after six
    // and is some 10 m into the second.
    EXPECT_EQ(director->currentPathIndex(), 1);
    EXPECT_TRUE(follower->moving());
    EXPECT_GT(villain->transform().position().z, 30);
    EXPECT_TRUE(spot->triggered());  // his box passed over it

    Follow(8, 10);
    // An index equal to the number of paths, here 2, means that every path has been run.
    EXPECT_EQ(director->currentPathIndex(), 2);
    EXPECT_FALSE(follower->moving());
    EXPECT_FALSE(director->checkingDistance());
    // Compared exactly below, since an ended chase must not move him at all. The 40 m gap would
    // force a reset if distances were still being checked.
    const Vector3 end = villain->transform().position();
    Follow(1, 40);  // far behind an ended chase: nothing resets
    EXPECT_EQ(villain->transform().position(), end);
}

struct GapCase {
    std::string name;
    float gap;  // metres behind the villain
    SpeedState state;
};
class ChaseDirectorGapTest : public ChaseDirectorTest, public ::testing::WithParamInterface<GapCase> {};

// Half a second lets the state settle, yet even at 9 m/s the villain covers only 4.5 m of the 30 m
// path, so the path index cannot change in the meantime.
TEST_P(ChaseDirectorGapTest, TheVillainsSpeedStateFollowsThePlayersDistance) {
    StepSeconds(3.1f);
    Follow(0.5f, GetParam().gap);
    EXPECT_EQ(follower->speedState(), GetParam().state);
    EXPECT_EQ(director->currentPathIndex(), 0);
    EXPECT_TRUE(director->checkingDistance());
}

// The gaps fall on each side of the 5 m and 15 m limits. The last one stays 1 m short of the 30 m
// reset, more than the villain can add in a frame.
INSTANTIATE_TEST_SUITE_P(Gaps, ChaseDirectorGapTest,
                         ::testing::Values(GapCase{"Close", 3, SpeedState::fast},
                                           GapCase{"Following", 10, SpeedState::normal},
                                           GapCase{"Behind", 20, SpeedState::slow},
                                           GapCase{"FarBehindButNotLost", 29, SpeedState::slow}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ChaseDirectorTest, OnlyJorysCheckPointEventsMoveTheCheckpoint) {
    StepSeconds(3.1f);
    // Index 1 is a valid path, so only the ID can be the reason this event is ignored.
    SendCheckPoint("Dax", 1);
    EXPECT_EQ(director->playerCheckPoint(), 0);
    SendCheckPoint("Jory", 1);
    EXPECT_EQ(director->playerCheckPoint(), 1);
    SendCheckPoint("Jory", 7);  // no such path
    // With two paths the valid indices are 0 and 1. A bad index is logged and the earlier
    // checkpoint kept.
    EXPECT_EQ(director->playerCheckPoint(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "checkpoint 7 has no chase path"), 1);
}

TEST_F(ChaseDirectorTest,
       FallingTooFarBehindPutsThePlayerAtTheStartOfTheCheckpointsPathAndLowersTheObstacles) {
    StepSeconds(3.1f);
    Follow(3, 10);  // the villain past the spot: it has risen
    ASSERT_TRUE(spot->triggered());
    Follow(3, 10);  // onto the second path
    // The checkpoint must be sent before the fall behind; without it the reset would go back to
    // path 0.
    SendCheckPoint("Jory", 1);
    Follow(0.5f, 10);
    ASSERT_EQ(director->currentPathIndex(), 1);

    // The villain is near z = 33 by now, so this leaves a gap of about 53 m, well over the 30 m
    // limit, and the next frame resets the chase.
    jory->transform().SetPosition({0, 0, -20});
    StepFrames(1);
    EXPECT_EQ(director->currentPathIndex(), 1);
    EXPECT_NEAR(Feet().z, 30, 0.05f);
    EXPECT_NEAR(Feet().x, 0, 0.05f);
    EXPECT_TRUE(capsule->enabled());  // off for the move only
    EXPECT_FALSE(spot->triggered());  // lowered, and not inside the box on the second path
    EXPECT_TRUE(follower->moving());
    // Half a metre allows for the villain moving on in the frame that reset him.
    EXPECT_LT(follower->pathPosition(), 0.5f);
    EXPECT_TRUE(director->checkingDistance());

    // From the first checkpoint, the first path again; the spot rises again as he passes it.
    director->ResetMission();
    // The checkpoint was 1 until now, so going back to path 0 shows that ResetMission also
    // discards the progress made. The move is complete when the call returns, as no frame is
    // stepped before the checks.
    EXPECT_EQ(director->currentPathIndex(), 0);
    EXPECT_NEAR(Feet().z, 0, 0.05f);
    Follow(3, 10);
    EXPECT_TRUE(spot->triggered());
}

// Calls Trigger directly instead of dropping the player into the volume. Each run first takes the
// villain beyond 5 m, so that a position under 0.5 m can only come from a reset.
TEST_F(ChaseDirectorTest, DroppingIntoAFallVolumeResetsTheChaseEachTime) {
    fall->SetResettable(false);  // only the re-arming at each start lets it fire twice
    StepSeconds(3.1f);
    Follow(2, 10);
    ASSERT_GT(follower->pathPosition(), 5);
    fall->Trigger(jory);
    EXPECT_NEAR(Feet().z, 0, 0.05f);
    EXPECT_LT(follower->pathPosition(), 0.5f);
    Follow(2, 10);
    ASSERT_GT(follower->pathPosition(), 5);
    fall->Trigger(jory);
    EXPECT_LT(follower->pathPosition(), 0.5f);
}

TEST_F(ChaseDirectorTest, AFallVolumeWithoutADirectorSaysSoOnce) {
    auto* stray = Marker("Stray pit", {0, -5, 0})->AddComponent<ResetCheckpointTrigger>();
    stray->SetResettable(true);
    stray->Trigger(jory);
    // Re-arms the volume so the second Trigger gets through; the single logged error then shows
    // that the message is not repeated.
    stray->ResetTrigger(jory);
    stray->Trigger(jory);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "ResetCheckpointTrigger on \"Stray pit\": it has no chase director"),
              1);
}

TEST(ChaseDirectorAuthoring, ADirectorWithoutPathsSaysSoOnceAndNeverStarts) {
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::GameObject* villain = engine::GameObject::Create("Morvane");
    auto* follower = villain->AddComponent<PathFollowerObj>();
    auto* director = engine::GameObject::Create("Villain chase")->AddComponent<ChaseDirector>();
    director->SetFollower(follower);
    // Four seconds go past the three-second start, so a director that merely waited would have
    // been caught moving the villain.
    runtime.StepSeconds(4, 0.02f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ChaseDirector on \"Villain chase\": it needs"), 1);
    EXPECT_FALSE(follower->moving());
    EXPECT_FALSE(director->checkingDistance());
}

}  // namespace
