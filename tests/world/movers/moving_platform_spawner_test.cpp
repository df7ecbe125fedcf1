/*
 * Checks a spawner that sends out copies of a prefab at timed intervals, moves them toward a goal
 * and removes them on arrival. Each test fills in a SpawnerSettings, has the fixture build a
 * spawner from it, then steps the simulated clock and reads the spawner's object list and target
 * position. The expected numbers rest on a fixed step of 0.02 s. Timers of zero give one object
 * per step, and a speed of zero keeps objects where they were made, so counts and offsets can be
 * checked exactly.
 */
#include "world/movers/moving_platform_spawner.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"
#include "world/movers/moving_platform.h"

namespace {

using engine::Vector3;

// Defaults give an object every half second, heading for a goal 10 m away, which at 5 m/s takes
// about 2 s. Objects therefore stay listed through a test of about a second unless it changes the
// goal or speed.
struct SpawnerSettings {
    // Both components are equal, so the interval is half a second with no random spread.
    engine::Vector2 spawnTimer{0.5f, 0.5f};
    float speed = 5;  // 0.1 m per fixed step
    Vector3 goalVector{0, 0, 10};
    Vector3 posOffset{0, 0, 0};
    Vector3 rotOffset{0, 0, 0};
    bool enableOnStart = true;
    bool withTemplate = true;
};

class MovingPlatformSpawnerTest : public veyran::testing::RuntimeTest {
protected:
    // The prefab's root carries a MovingPlatform, which lets a test count surviving copies in the
    // whole world and not just in the spawner's list.
    MovingPlatformSpawnerTest() {
        raft = engine::Assets::Create<engine::Prefab>(
            "Raft", [](engine::GameObject& root) { root.AddComponent<MovingPlatform>(); });
    }

    MovingPlatformSpawner* Spawner(const SpawnerSettings& s = {}) {
        // The batch stays open until the function returns, so the spawner is fully configured
        // before the batch closes.
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("Spawner");
        // Placed off the origin so that a target or position worked out without the spawner's own
        // place shows up as a wrong x.
        object->transform().SetPosition({5, 0, 0});
        auto* spawner = object->AddComponent<MovingPlatformSpawner>();
        if (s.withTemplate) spawner->SetTemplate(raft);
        spawner->SetSpawnTimer(s.spawnTimer);
        spawner->SetObjectSpeed(s.speed);
        spawner->SetGoalVector(s.goalVector);
        spawner->SetPosOffset(s.posOffset);
        spawner->SetRotOffset(s.rotOffset);
        spawner->SetEnableOnStart(s.enableOnStart);
        return spawner;
    }

    engine::Prefab* raft = nullptr;
};

TEST_F(MovingPlatformSpawnerTest, SendsAnObjectEachTimeItsTimerRunsOutTowardTheGoal) {
    MovingPlatformSpawner* spawner = Spawner();
    StepSeconds(0.4f);
    EXPECT_TRUE(spawner->spawning());
    EXPECT_TRUE(spawner->objects().empty());

    StepSeconds(0.2f);  // 0.6 s: the first has gone out
    ASSERT_EQ(spawner->objects().size(), 1u);
    engine::GameObject* first = spawner->objects()[0].Get();
    EXPECT_EQ(first->transform().parent(), &spawner->transform());
    EXPECT_NEAR(first->transform().position().x, 5, 1e-4f);
    EXPECT_GT(first->transform().position().z, 0);

    // The second object goes out at about 1.0 s, so at 1.1 s there are two and a third is not due
    // until 1.5 s.
    StepSeconds(0.5f);  // 1.1 s
    ASSERT_EQ(spawner->objects().size(), 2u);
    EXPECT_EQ(spawner->objects()[0].Get(), first) << "oldest first";
    // Both move at 5 m/s, the first half a second ahead.
    const float gap = first->transform().position().z - spawner->objects()[1]->transform().position().z;
    // Half a second at 5 m/s is 2.5 m; the tolerance is just over the 0.1 m of one fixed step,
    // since the spawn may fall a step either way.
    EXPECT_NEAR(gap, 2.5f, 0.11f);
    // The spawner's position (5, 0, 0) plus the goal vector (0, 0, 10).
    EXPECT_EQ(spawner->targetPos(), Vector3(5, 0, 10));
}

TEST_F(MovingPlatformSpawnerTest, AnObjectIsRemovedInTheStepItComesWithinATenthOfTheGoal) {
    SpawnerSettings fast;
    fast.speed = 100;  // 2 m a step, past the goal 1 m away: it stops on it
    fast.goalVector = {0, 0, 1};
    MovingPlatformSpawner* spawner = Spawner(fast);
    size_t most = 0;
    // 60 frames are 1.2 s, enough for the half-second timer to run out twice. The list is read
    // after every frame, so an object that lasted beyond its first step would be counted.
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1);
        most = std::max(most, spawner->objects().size());
    }
    EXPECT_EQ(most, 0u) << "never outlives the step that made it";
    // Looks beyond the spawner's list: the objects must be gone from the world, not merely
    // forgotten by the spawner.
    EXPECT_EQ(world().FindObjectsOfType<MovingPlatform>().size(), 0u);

    // Slow enough to be seen on its way, and gone once there.
    SpawnerSettings slow;
    slow.goalVector = {0, 0, 1};
    // With ten seconds between objects, a second one cannot appear in the window and hide the
    // removal of the first.
    slow.spawnTimer = {10, 10};
    MovingPlatformSpawner* second = Spawner(slow);
    StepSeconds(10.1f);
    ASSERT_EQ(second->objects().size(), 1u);
    // The object needs 0.9 m to come within a tenth of the goal, which takes 0.18 s at 5 m/s. It
    // was out for about 0.1 s at the check above, so another 0.25 s is ample.
    StepSeconds(0.25f);
    EXPECT_TRUE(second->objects().empty());
}

TEST_F(MovingPlatformSpawnerTest, AGoalObjectIsFollowedWhereverItGoes) {
    SpawnerSettings settings;
    settings.spawnTimer = {0, 0};
    MovingPlatformSpawner* spawner = nullptr;
    engine::GameObject* goal = engine::GameObject::Create("Goal");
    goal->transform().SetPosition({5, 0, 4});
    {
        // This outer batch spans the call to Spawner, so the goal transform is set before the
        // spawner is first stepped and while a batch is still open.
        engine::CreationBatch batch(world());
        spawner = Spawner(settings);
        spawner->SetGoalTransform(&goal->transform());
    }
    StepFrames(2);
    // The goal object wins over the goal vector, which would have given (5, 0, 10).
    EXPECT_EQ(spawner->targetPos(), Vector3(5, 0, 4));
    goal->transform().SetPosition({-5, 0, 0});
    StepFrames(1);
    EXPECT_EQ(spawner->targetPos(), Vector3(-5, 0, 0));
}

TEST_F(MovingPlatformSpawnerTest, PositionAndTurnAreDrawnWithinTheirRangesPerAxis) {
    engine::Random::Seed(7);
    SpawnerSettings settings;
    settings.spawnTimer = {0, 0};
    // Without movement, each object's position still shows the offset drawn for it, and none gets
    // near the goal to be removed.
    settings.speed = 0;
    settings.posOffset = {1, 0, 2};
    settings.rotOffset = {0, 30, 0};
    MovingPlatformSpawner* spawner = Spawner(settings);
    // The quarter turn tells the axes apart: if offsets were turned with the spawner, the 2 m
    // range along z would show up along x and break the 1 m limit below.
    spawner->transform().SetRotation(engine::math::YawRotation(90));
    StepFrames(40);
    ASSERT_EQ(spawner->objects().size(), 40u);
    float minYaw = 360, maxYaw = -360, maxX = 0;
    for (const auto& ref : spawner->objects()) {
        const Vector3 offset = ref->transform().position() - spawner->transform().position();
        EXPECT_LE(std::abs(offset.x), 1 + 1e-4f);
        EXPECT_EQ(offset.y, 0);
        EXPECT_LE(std::abs(offset.z), 2 + 1e-4f);
        maxX = std::max(maxX, std::abs(offset.x));
        // Measured from the spawner's own 90 degrees, so the drawn turn adds to its rotation; a
        // yaw of 75 reads as -15.
        const float yaw = engine::math::DeltaAngle(90, ref->transform().eulerAngles().y);
        minYaw = std::min(minYaw, yaw);
        maxYaw = std::max(maxYaw, yaw);
    }
    // The lower limits here and below show that values really spread over the range, as an offset
    // stuck at zero would pass the upper limits. The fixed seed keeps the draws repeatable.
    EXPECT_GT(maxX, 0.5f);
    EXPECT_GE(minYaw, -30 - 1e-3f);
    EXPECT_LE(maxYaw, 30 + 1e-3f);
    EXPECT_LT(minYaw, -10);
    EXPECT_GT(maxYaw, 10);
}

TEST_F(MovingPlatformSpawnerTest, IdleUntilEnabledAndRefusedWithoutATemplate) {
    SpawnerSettings idle;
    idle.enableOnStart = false;
    MovingPlatformSpawner* spawner = Spawner(idle);
    StepSeconds(2);
    EXPECT_FALSE(spawner->spawning());
    EXPECT_TRUE(spawner->objects().empty());
    spawner->Enable();
    StepSeconds(0.6f);
    EXPECT_EQ(spawner->objects().size(), 1u);

    SpawnerSettings broken;
    broken.withTemplate = false;
    MovingPlatformSpawner* bare = Spawner(broken);
    StepSeconds(1);
    // The settings still ask for enabling at start, which was the first refusal; this call is the
    // second, hence the two errors expected below.
    bare->Enable();
    EXPECT_FALSE(bare->spawning());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no template"), 2) << "once per refused Enable";
}

}  // namespace
