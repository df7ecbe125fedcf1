/*
 * Checks a pursuit that speeds a path mover up as players close in and respawns them when one
 * falls too far behind. Make builds the player, the optional checkpoint course, the mover and the
 * pursuit, then steps one frame so that the thief is under way. Tests then place players relative
 * to the thief and read the results from the mover's speed and distance and from whether the
 * pursuit and its waypoint are active. A respawn passes through the checkpoint set, which takes
 * about a second before the pursuit resumes.
 */
#include "world/movers/chase_object_along_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "story/missions/check_point_set.h"
#include "story/missions/trigger_object_check_point.h"
#include "world/movers/chase_world.h"
#include "world/movers/move_along_path.h"

namespace {

using engine::Vector3;

// Together these give a top speed of 12 m/s, 8 m/s above the base speed; that 8 returns in the
// expected speeds below.
constexpr float kSpeed = 4, kTopFactor = 3;

// A thief carried at 4 m/s along a 200 m path from z = 50, speeding up to three times that within
// 10 m of a player and respawning the players beyond 40 m, on a course with one checkpoint at z = 60
// (its respawn point a metre past it).
class ChaseObjectAlongPathTest : public veyran::testing::ChaseWorld {
protected:
    // Without a course the set stays null and the pursuit is given that null. A path length of 60
    // leaves the thief only 10 m to run from his start at 50 m.
    void Make(float minDistance = 10, bool withCourse = true, float pathLength = 200) {
        jory = MakePlayer("Jory", {20, 0, 50}).actor;  // beside the thief, neither near nor far
        if (withCourse) {
            engine::GameObject* root = engine::GameObject::Create("Course");
            engine::GameObject* object = Marker("Course.CP0", {0, 0, 60});
            object->transform().SetParent(&root->transform(), true);
            checkpoint = object->AddComponent<TriggerObject_CheckPoint>();
            engine::GameObject* respawn = Marker("Course.CP0 Respawn", {0, 0, 61});
            respawn->transform().SetParent(&object->transform(), true);
            checkpoint->SetRespawnLocation(respawn);
            set = root->AddComponent<CheckPointSet>();
        }
        waypoint = Marker("Waypoint", {0, 0, 0});
        thief = Marker("Thief", {0, 0, 0});
        {
            // The path, start distance and move-on-awake flag are all set before this scope
            // closes, so the mover has its full setup when the batch ends.
            engine::CreationBatch batch(world());
            mover = engine::GameObject::Create("Thief mover")->AddComponent<MoveAlongPath>();
            mover->SetPath(MakeStraightPath("Alley", pathLength));
            mover->SetRoot(&thief->transform());
            mover->SetSpeed(kSpeed);
            mover->SetStartDistance(50);
            mover->SetMoveOnAwake(true);
        }
        pursuit = thief->AddComponent<ChaseObjectAlongPath>();
        pursuit->SetDistances(minDistance, 40);
        pursuit->SetMaxSpeedMult(kTopFactor);
        pursuit->SetPathMover(mover);
        pursuit->SetCheckpointSet(set);
        pursuit->SetWaypoint(waypoint);
        StepFrames(1);
    }
    // The player `gap` metres to the side of the thief for a frame: the thief's step along the path
    // barely changes the gap.
    void Beside(Actor* player, float gap) {
        // The offset is at right angles to the path. At 4 m/s the thief moves 0.08 m in a frame,
        // which turns a 1 m gap into only about 1.003 m.
        player->transform().SetPosition(thief->transform().position() + Vector3(gap, 0, 0));
        StepFrames(1);
    }

    Actor* jory = nullptr;
    TriggerObject_CheckPoint* checkpoint = nullptr;
    CheckPointSet* set = nullptr;
    engine::GameObject* waypoint = nullptr;
    engine::GameObject* thief = nullptr;
    MoveAlongPath* mover = nullptr;
    ChaseObjectAlongPath* pursuit = nullptr;
};

struct NearCase {
    std::string name;
    float gap;    // metres
    float speed;  // m/s it runs at
};
class ChaseObjectNearTest : public ChaseObjectAlongPathTest,
                            public ::testing::WithParamInterface<NearCase> {};

// First checks the speed a gap gives, then moves the player out to 20 m, beyond the near distance
// but short of the far one, so that nothing but the easing acts on the speed.
TEST_P(ChaseObjectNearTest, SpeedsUpAsAPlayerClosesInAndEasesBackWhenHeFallsAway) {
    Make();
    EXPECT_TRUE(pursuit->active());
    EXPECT_TRUE(waypoint->activeSelf());
    Beside(jory, GetParam().gap);
    EXPECT_TRUE(pursuit->speedingUp());
    EXPECT_NEAR(mover->currentSpeed(), GetParam().speed, 0.01f);

    Beside(jory, 20);
    for (int i = 0; i < 49; ++i) Beside(jory, 20);  // a second at 1 m/s per second
    EXPECT_FALSE(pursuit->speedingUp());
    // One second takes off 1 m/s but never goes below the base speed: 8 m/s falls to 7, while 4.8
    // m/s stops at 4 and not at 3.8.
    EXPECT_NEAR(mover->currentSpeed(), std::fmax(GetParam().speed - 1, kSpeed), 0.01f);
}

// The speed is 4 + 8 * (10 - gap) / (10 - 1), so it reaches the top speed at 1 m and not at 0. A
// gap of 5.5 m gives 8 m/s and 1 m gives 12. Closer still, the line simply continues: 0.5 m gives
// about 12.4 m/s.
INSTANTIATE_TEST_SUITE_P(Gaps, ChaseObjectNearTest,
                         ::testing::Values(NearCase{"JustInside", 9.1f, kSpeed + 8 * 0.9f / 9},
                                           NearCase{"HalfWay", 5.5f, kSpeed + 8 * 4.5f / 9},
                                           NearCase{"AtOneMetre", 1, kSpeed* kTopFactor},
                                           NearCase{"InsideAMetre", 0.5f, kSpeed + 8 * 9.5f / 9}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ChaseObjectAlongPathTest, ASecondPlayerFarBehindRespawnsEveryoneAndTheThiefResumesPastTheCheckpoint) {
    Make();
    Actor* dax = MakePlayer("Dax", {-20, 0, 50}).actor;
    checkpoint->Trigger(jory);
    // The distance saved is 10 m past the checkpoint, so the thief resumes at 70 m, ahead of the
    // players' respawn point at 61 m.
    EXPECT_NEAR(pursuit->savedDist(), 60 + 10, 0.01f);

    // Jory is near enough to speed the thief up while Dax, 45 m back, is over the 40 m limit. One
    // player too far behind is enough, whatever the others do.
    jory->transform().SetPosition(thief->transform().position() + Vector3(3, 0, 0));
    dax->transform().SetPosition(thief->transform().position() - Vector3(0, 0, 45));
    StepFrames(1);
    EXPECT_FALSE(pursuit->active());
    EXPECT_FALSE(waypoint->activeSelf());

    int frames = 0;  // the teleport, then the set's respawn delay of a second
    // The cap of 100 frames, two seconds, makes a pursuit that never resumes fail the checks below
    // instead of looping for ever.
    while (!pursuit->active() && frames < 100) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 1, 0.1f);
    EXPECT_TRUE(pursuit->active());
    EXPECT_TRUE(waypoint->activeSelf());
    EXPECT_NEAR(mover->currentDistance(), 70, 0.1f);
    EXPECT_NEAR(jory->transform().position().z, 61, 0.1f);
}

// The 10 m left take 2.5 s at 4 m/s, so 3 s are enough. The player stays between 20 and 23 m away
// throughout and affects neither the speed nor the respawn.
TEST_F(ChaseObjectAlongPathTest, ReachingThePathsEndStopsThePursuit) {
    Make(10, true, 60);
    StepSeconds(3);
    EXPECT_TRUE(mover->complete());
    EXPECT_FALSE(pursuit->active());
    EXPECT_FALSE(waypoint->activeSelf());
}

// A gap of 100 m is far over the limit, but with no set to respawn the players the pursuit carries
// on at its base speed.
TEST_F(ChaseObjectAlongPathTest, WithoutACheckpointSetAPlayerFarBehindChangesNothing) {
    Make(10, false);
    Beside(jory, 100);
    EXPECT_TRUE(pursuit->active());
    EXPECT_NEAR(mover->currentSpeed(), kSpeed, 1e-4f);
}

// A near distance of 1 m would make the divisor in the speed formula 1 - 1 = 0, so this case is
// reported and the top speed used in its place. The player has to be inside that metre for it to
// arise.
TEST_F(ChaseObjectAlongPathTest, ANearDistanceOfOneMetreIsReportedAndGivesTheTopSpeed) {
    Make(1);
    Beside(jory, 0.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "a near distance of exactly 1 m"), 1);
    EXPECT_NEAR(mover->currentSpeed(), kSpeed * kTopFactor, 1e-4f);
}

// Three frames are stepped so that an error repeated each frame would push the count above one.
TEST(ChaseObjectAlongPathAuthoring, APursuitWithoutItsMoverSaysSoOnceAndStaysOff) {
    engine::LogCapture log;
    engine::Runtime runtime;
    auto* pursuit = engine::GameObject::Create("Thief")->AddComponent<ChaseObjectAlongPath>();
    runtime.StepFrames(3, 0.02f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ChaseObjectAlongPath on \"Thief\": it has no path mover"),
              1);
    EXPECT_FALSE(pursuit->active());
}

}  // namespace
