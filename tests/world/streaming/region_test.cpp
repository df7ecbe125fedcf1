/*
 * Moves agents about a small world and steps frames to see regions load, unload and hand over
 * between the two. A move has no effect by itself: the next step lets agents join or leave
 * regions, and the sub-scene then takes several frames to come in or go out. The tests read the
 * result from the region's load state, the set of busy regions, the scenes that are in and the log
 * of scene events. Further cases cover destroyed regions, a missing sub-scene, the footprint's
 * geometry and the allocations of steady frames.
 */
#include "world/streaming/region.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "streaming_world.h"
#include "support/allocation_counter.h"

namespace streaming_test {
namespace {

using engine::LogLevel;

// East's footprint is x 95..105, z -5..5.
constexpr Vector3 kNear(60, 0, 0);   // 35 m away: joins, no emergency
// Measured to East's near edge: 95 - (-100) = 195. That is far enough for one step here to make an
// agent leave a region it had joined.
constexpr Vector3 kFar(-100, 0, 0);  // 195 m away

TEST_F(StreamingTest, ALoadingRegionIsBusyUntilItsSubSceneIsInAndAnUnloadingOneUntilItIsOut) {
    Region* east = AddRegion("East", Vector3(100, 0, 0));
    EXPECT_EQ(east->loadState(), LoadState::Unloaded);
    RegionAgent* agent = AddAgent("Player", kNear);
    StepFrames(1);
    EXPECT_EQ(east->loadState(), LoadState::Loading);
    EXPECT_EQ(RegionLoading::regionsCurrentlyLoading().count(east), 1u);
    EXPECT_FALSE(ContentIn("East"));
    StepUntil([&] { return east->loadState() == LoadState::Loaded; });
    EXPECT_TRUE(ContentIn("East"));
    EXPECT_NE(engine::GameObject::Find("East Thing"), nullptr);
    EXPECT_TRUE(RegionLoading::regionsCurrentlyLoading().empty());

    MoveTo(agent, kFar);
    StepFrames(1);
    EXPECT_EQ(east->loadState(), LoadState::Unloading);
    EXPECT_EQ(RegionLoading::regionsCurrentlyLoading().count(east), 1u);
    StepUntil([&] { return east->loadState() == LoadState::Unloaded; });
    EXPECT_FALSE(ContentIn("East"));
    EXPECT_EQ(engine::GameObject::Find("East Thing"), nullptr);
    EXPECT_TRUE(RegionLoading::regionsCurrentlyLoading().empty());

    // And in again.
    MoveTo(agent, kNear);
    StepUntil([&] { return east->loadState() == LoadState::Loaded; });
    EXPECT_EQ(Count("loaded East Content"), 2);
}

TEST_F(StreamingTest, TheLastAgentLeavingDuringTheLoadStartsTheUnloadInTheStepThatEndsIt) {
    Region* east = AddRegion("East", Vector3(100, 0, 0));
    RegionAgent* agent = AddAgent("Player", kNear);
    StepFrames(1);
    MoveTo(agent, kFar);
    StepFrames(1);
    EXPECT_TRUE(east->currentAgents().empty());
    EXPECT_EQ(east->loadState(), LoadState::Loading) << "the load runs on";
    // Waits for the end of Loading and not for Loaded, because the region goes straight on to
    // Unloading within one step and a wait for Loaded would run to its limit.
    StepUntil([&] { return east->loadState() != LoadState::Loading; });
    EXPECT_EQ(east->loadState(), LoadState::Unloading) << "never seen as loaded between frames";
    EXPECT_TRUE(ContentIn("East"));
    EXPECT_EQ(RegionLoading::regionsCurrentlyLoading().count(east), 1u);
    StepUntil([&] { return east->loadState() == LoadState::Unloaded; });
    EXPECT_FALSE(ContentIn("East"));
    EXPECT_TRUE(RegionLoading::regionsCurrentlyLoading().empty());
}

TEST_F(StreamingTest, AnAgentComingBackDuringTheUnloadStartsTheLoadInTheStepThatEndsIt) {
    Region* east = AddRegion("East", Vector3(100, 0, 0));
    RegionAgent* agent = AddAgent("Player", kNear);
    StepUntil([&] { return east->loadState() == LoadState::Loaded; });
    MoveTo(agent, kFar);
    StepFrames(1);
    // The unload takes 3 frames and one has been stepped, so the agent returns while it is still
    // running.
    MoveTo(agent, kNear);
    StepFrames(1);
    EXPECT_EQ(east->currentAgents().size(), 1u);
    EXPECT_EQ(east->loadState(), LoadState::Unloading);
    StepUntil([&] { return east->loadState() != LoadState::Unloading; });
    EXPECT_EQ(east->loadState(), LoadState::Loading);
    EXPECT_FALSE(ContentIn("East"));
    StepUntil([&] { return east->loadState() == LoadState::Loaded; });
    EXPECT_TRUE(ContentIn("East"));
    // The exact list shows the order: the second load comes in after the unload has ended, and no
    // extra load or unload slipped in between.
    EXPECT_EQ(sceneLog, (std::vector<std::string>{"loaded East Content", "unloaded East Content",
                                                  "loaded East Content"}));
}

TEST_F(StreamingTest, ADestroyedRegionLetsGoOfTimeAndItsSubSceneAndLeavesTheWorldIdle) {
    Region* east = AddRegion("East", Vector3(100, 0, 0));
    Region* west = AddRegion("West", Vector3(-100, 0, 0));
    RegionAgent* agent = AddAgent("Player", Vector3(100, 0, 0));
    RegionAgent* other = AddAgent("Other", Vector3(-60, 0, 0));
    StepFrames(1);
    // East alone causes this freeze. Player stands on it, while Other at x -60 is 35 m from West's
    // edge at -95 and joins without an emergency.
    ASSERT_TRUE(EmergencyFrozen());
    StepUntil([&] { return west->loadState() == LoadState::Loaded; });
    ASSERT_EQ(east->loadState(), LoadState::Loaded);
    // East goes while loaded; West's load is asked again and the region goes while it is under way.
    MoveTo(other, kFar + Vector3(-300, 0, 0));
    StepUntil([&] { return west->loadState() == LoadState::Unloaded; });
    // This time Other lands on West itself, so its load is an emergency and holds time frozen when
    // the region is destroyed.
    MoveTo(other, Vector3(-100, 0, 0));
    StepFrames(1);
    ASSERT_EQ(west->loadState(), LoadState::Loading);
    ASSERT_TRUE(EmergencyFrozen());

    engine::Destroy(&east->gameObject());
    engine::Destroy(&west->gameObject());
    StepFrames(1);
    EXPECT_FALSE(GameTime::TimeFrozen()) << "the destroyed region's freeze went with it";
    // The content is also absent while the load still runs, so that alone would end the wait too
    // early; the busy set must be empty as well.
    StepUntil([&] { return RegionLoading::regionsCurrentlyLoading().empty() && !ContentIn("West"); });
    EXPECT_FALSE(ContentIn("East"));
    EXPECT_FALSE(ContentIn("West")) << "the load ended and what it brought in went";
    EXPECT_TRUE(RegionLoading::regionsCurrentlyLoading().empty());
    EXPECT_TRUE(agent->currentRegions().empty()) << "dropped in the agents' next step";
    EXPECT_TRUE(other->currentRegions().empty());
    EXPECT_TRUE(agent->emergencyRegions().empty());
}

TEST_F(StreamingTest, ARegionWhoseSubSceneIsMissingIsLoggedAndCountsAsLoadedWithNothingIn) {
    Region* broken = AddRegion("Broken", Vector3(100, 0, 0));
    broken->SetSceneName("Nowhere");
    // Standing on the region would make its load an emergency, so a failure that left the load
    // open would keep time frozen.
    RegionAgent* agent = AddAgent("Player", Vector3(100, 0, 0));
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Region \"Broken\": its sub-scene \"Nowhere\" could not be loaded; the region "
                             "counts as loaded, with nothing in it."));
    EXPECT_EQ(broken->loadState(), LoadState::Loaded);
    EXPECT_TRUE(RegionLoading::regionsCurrentlyLoading().empty()) << "the world is not left busy for good";
    EXPECT_FALSE(GameTime::TimeFrozen()) << "nor time frozen";

    MoveTo(agent, kFar);
    StepFrames(1);
    EXPECT_EQ(broken->loadState(), LoadState::Unloaded);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "the engine's line and the region's; the unload adds none";
}

TEST_F(StreamingTest, TheFootprintIsTheOutlinePlacedByTheRegionsTransformWhateverItsHeight) {
    // A triangle; its region stands on a hill 30 m up and turned a quarter round.
    Region* hill = AddRegion("Hill", Vector3(200, 30, 50));
    // With the turn, local +z becomes world +x, so the corners (0, 0), (10, 0) and (0, 10) land at
    // (200, 50), (200, 40) and (210, 50). The long side is then the line z = x - 160.
    hill->SetPolygonPoints({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}});
    hill->transform().SetRotation(engine::math::YawRotation(90));  // local +x becomes world -z
    StepFrames(1);
    const int regions = engine::LayerMask::GetMask("Regions");
    auto found = [&](float x, float z) {
        return !engine::Physics2D::OverlapCircleAll({x, z}, 0.1f, regions).empty();
    };
    EXPECT_TRUE(found(201, 48)) << "inside the turned triangle (200..210 in x, 40..50 in z)";
    // 203 - 160 = 43, so this point lies right on the long side and the probe circle of 0.1 m
    // touches the triangle.
    EXPECT_TRUE(found(203, 43));
    EXPECT_FALSE(found(208, 42)) << "beyond its long side";
    EXPECT_FALSE(found(201, 52)) << "on the unturned side";
    // 48 + 30 = 78: this is where the first point would land if the height leaked into z.
    EXPECT_FALSE(found(201, 78)) << "not shifted by the height";

    hill->RemoveCollider();
    EXPECT_TRUE(found(201, 48)) << "removed at the end of the frame";
    StepFrames(1);
    EXPECT_FALSE(found(201, 48));
}

TEST_F(StreamingTest, ARegionStartsWithTheTenMetreSquare) {
    Region* square = AddRegion("Square", Vector3(0, 0, 0));
    StepFrames(1);
    const auto* polygon = square->GetComponent<engine::PolygonCollider2D>();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->points(), (std::vector<engine::Vector2>{{5, 5}, {5, -5}, {-5, -5}, {-5, 5}}));
}

TEST_F(StreamingTest, SteadyStreamingFramesAllocateNothing) {
    // 60 regions on a 30 m grid, two agents walking inside the field without crossing a radius for a
    // while: after a first pass the step only queries and compares.
    for (int i = 0; i < 60; ++i)
        AddRegion("R" + std::to_string(i), Vector3(30.0f * (i % 10), 0, 30.0f * (i / 10)),
                  {.load = 1, .unload = 1});
    // The columns stand at x 0 to 270 and the rows at z 0 to 150. At z 75 both agents walk between
    // the rows at 60 and 90, 10 m from the edges at 65 and 85.
    RegionAgent* first = AddAgent("First", Vector3(120, 0, 75));
    RegionAgent* second = AddAgent("Second", Vector3(150, 0, 75));
    StepFrames(1);
    StepUntil([] { return RegionLoading::regionsCurrentlyLoading().empty(); }, 500);
    StepFrames(5);
    ASSERT_FALSE(first->currentRegions().empty());
    ASSERT_TRUE(RegionLoading::regionsCurrentlyLoading().empty());

    // Counting begins after the loads and five further frames, so buffers that grow on first use
    // are not counted.
    veyran::testing::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        const float sway = 0.5f * std::sin(i * 0.1f);  // well inside the radii's hysteresis
        MoveTo(first, Vector3(120 + sway, 0, 75));
        MoveTo(second, Vector3(150, 0, 75 + sway));
        StepFrames(1);
    }
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
}  // namespace streaming_test
