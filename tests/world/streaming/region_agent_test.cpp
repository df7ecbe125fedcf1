/*
 * Moves agents around regions and checks when a region is joined, loaded, left and unloaded, and
 * when game time is frozen for it. An agent joins within its load radius and leaves beyond a
 * larger unload radius, and a region stays loaded while at least one agent is in it. A third,
 * small emergency radius freezes time while a region that close is still loading. Agents act on
 * their position during a step, so the tests move an agent, step, and then look at both sides of
 * the link, the load state and the ordered scene log.
 */
#include "world/streaming/region_agent.h"

#include <gtest/gtest.h>

#include "streaming_world.h"
#include "support/printers.h"
#include "ui/options/quality.h"

namespace streaming_test {
namespace {

using veyran::testing::PrintTo;

// The region "East" has its footprint over x 95..105, z -5..5; an agent on the x axis short of it
// stands Gap(d) = 95 - d, d metres from it.
constexpr float kEdge = 95;
// Distances count from the footprint's near edge, not its centre: Gap(60) is x = 35, which is 65 m
// from the centre at x = 100. The half-metre margins used below would fail if the centre were
// meant.
Vector3 Gap(float metres) {
    return Vector3(kEdge - metres, 0, 0);
}

struct RadiusCase {
    const char* name;
    float lodModifier;  // metres added to the level-of-detail distance of 100
    // Both cases fit load = 100 + modifier - 40 and unload = load + 30: a modifier of 25 gives 85
    // and 115.
    float load, unload;
};

class RegionAgentRadiusTest : public StreamingTest, public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(RegionAgentRadiusTest, JoinsWithinTheLoadRadiusAndLeavesOnlyBeyondTheUnloadRadius) {
    const RadiusCase& c = GetParam();
    // Set before the agent takes its first step, since the step is what computes the radii.
    Quality::SetLodDistanceModifier(c.lodModifier);
    Region* east = AddRegion("East", Vector3(100, 0, 0));
    // Starts half a metre outside the load radius, so the first step computes the radii without
    // joining.
    RegionAgent* agent = AddAgent("Player", Gap(c.load + 0.5f));
    StepFrames(1);
    EXPECT_EQ(agent->loadRadius(), c.load);
    EXPECT_EQ(agent->unloadRadius(), c.unload);
    EXPECT_EQ(agent->emergencyRadius(), 20);
    EXPECT_TRUE(agent->currentRegions().empty());

    MoveTo(agent, Gap(c.load - 0.5f));
    StepFrames(1);
    EXPECT_EQ(agent->currentRegions().count(east), 1u);
    EXPECT_EQ(east->currentAgents().count(agent), 1u);
    StepUntil([&] { return ContentIn("East"); });

    // Closer than the unload radius but outside the load radius; ten frames give a wrong unload
    // time to show.
    MoveTo(agent, Gap(c.unload - 0.5f));
    StepFrames(10);
    EXPECT_EQ(agent->currentRegions().count(east), 1u) << "between the radii the region stays joined";
    EXPECT_EQ(east->loadState(), LoadState::Loaded);

    MoveTo(agent, Gap(c.unload + 0.5f));
    StepFrames(1);
    EXPECT_TRUE(agent->currentRegions().empty());
    EXPECT_EQ(east->loadState(), LoadState::Unloading);
    StepUntil([&] { return east->loadState() == LoadState::Unloaded; });
    EXPECT_FALSE(ContentIn("East"));
    // The whole log is compared, so an extra load or unload anywhere in the walk fails here.
    EXPECT_EQ(sceneLog, (std::vector<std::string>{"loaded East Content", "unloaded East Content"}));
}

INSTANTIATE_TEST_SUITE_P(Distances, RegionAgentRadiusTest,
                         ::testing::Values(RadiusCase{"DefaultDistance", 0, 60, 90},
                                           RadiusCase{"FartherDistance", 25, 85, 115}),
                         veyran::testing::CaseName());

TEST_F(StreamingTest, WalkingToAndFroAcrossEitherRadiusLoadsAndUnloadsOnce) {
    AddRegion("East", Vector3(100, 0, 0));
    RegionAgent* agent = AddAgent("Player", Gap(62));
    // Along the load radius: joined at the first crossing, and kept.
    for (int i = 0; i < 40; ++i) {
        // Even turns stand at 62 m and odd ones at 58 m, either side of the load radius of 60.
        // Both are well inside the unload radius of 90, so stepping back out does not leave.
        MoveTo(agent, Gap(i % 2 ? 58.0f : 62.0f));
        StepFrames(1);
    }
    EXPECT_EQ(Count("loaded East Content"), 1);
    EXPECT_EQ(Count("unloaded East Content"), 0);
    // Along the unload radius: left at the first crossing, and not joined again so far out.
    for (int i = 0; i < 40; ++i) {
        // The same around 90 m: the first turn, at 92, leaves. Coming back to 88 does not rejoin,
        // since that takes 60 or less.
        MoveTo(agent, Gap(i % 2 ? 88.0f : 92.0f));
        StepFrames(1);
    }
    EXPECT_EQ(Count("loaded East Content"), 1);
    EXPECT_EQ(Count("unloaded East Content"), 1);
    EXPECT_TRUE(agent->currentRegions().empty());
}

TEST_F(StreamingTest, TwoAgentsKeepARegionLoadedUntilBothHaveLeft) {
    Region* east = AddRegion("East", Vector3(100, 0, 0));
    // Both agents start inside the 60 m load radius, so the region gains two members but loads
    // once.
    RegionAgent* first = AddAgent("First", Gap(10));
    RegionAgent* second = AddAgent("Second", Gap(50));
    StepUntil([&] { return ContentIn("East"); });
    EXPECT_EQ(east->currentAgents().size(), 2u);
    EXPECT_EQ(Count("loaded East Content"), 1) << "one load for both";

    MoveTo(first, Gap(200));
    StepFrames(10);
    EXPECT_EQ(east->currentAgents().size(), 1u);
    EXPECT_EQ(east->loadState(), LoadState::Loaded);

    MoveTo(first, Gap(30));  // back again: joins the loaded region, nothing reloads
    StepFrames(1);
    EXPECT_EQ(east->currentAgents().size(), 2u);
    // Now the other agent leaves, which shows that it does not matter which of the two keeps the
    // region loaded.
    MoveTo(second, Gap(200));
    StepFrames(10);
    EXPECT_EQ(east->loadState(), LoadState::Loaded);

    MoveTo(first, Gap(200));
    StepFrames(1);
    EXPECT_EQ(east->loadState(), LoadState::Unloading);
    StepUntil([&] { return !ContentIn("East"); });
    EXPECT_EQ(sceneLog, (std::vector<std::string>{"loaded East Content", "unloaded East Content"}));
}

TEST_F(StreamingTest, AnAgentNearARegionThatStartsLoadingStopsGameTimeUntilItIsIn) {
    Region* east = AddRegion("East", Vector3(100, 0, 0));
    // Far outside every radius, so the region is still untouched when the agent jumps next to it.
    RegionAgent* agent = AddAgent("Player", Gap(300));
    StepFrames(1);

    MoveTo(agent, Gap(15));  // a teleport next to an unloaded region
    StepFrames(1);
    EXPECT_EQ(east->loadState(), LoadState::Loading);
    EXPECT_TRUE(EmergencyFrozen()) << "in the same frame";
    EXPECT_TRUE(GameTime::TimeFrozen());
    EXPECT_EQ(agent->emergencyRegions().count(east), 1u);
    // Held in every frame of the load, let go in the step that sees it loaded.
    while (east->loadState() == LoadState::Loading) {
        // Checked before each step, so the freeze is confirmed for every frame in which the region
        // is still loading; the step that ends the loop must also have released it.
        EXPECT_TRUE(EmergencyFrozen());
        StepFrames(1);
    }
    EXPECT_EQ(east->loadState(), LoadState::Loaded);
    EXPECT_FALSE(east->holdsEmergencyFreeze());
    EXPECT_FALSE(GameTime::TimeFrozen());

    // A loaded region never stops time, however close the agent comes.
    MoveTo(agent, Vector3(100, 0, 0));
    StepFrames(3);
    EXPECT_FALSE(GameTime::TimeFrozen());
}

TEST_F(StreamingTest, ARegionAlreadyLoadingFreezesOnceAnAgentComesNearAndAFarLoadNever) {
    // The slower load keeps the region in its loading state long enough for the agent to come
    // close while it is still under way.
    Region* east = AddRegion("East", Vector3(100, 0, 0), {.load = 8, .unload = 3});
    // 50 m is inside the load radius of 60 but outside the emergency radius of 20, so the region
    // loads without stopping time.
    RegionAgent* agent = AddAgent("Player", Gap(50));
    StepFrames(2);
    EXPECT_EQ(east->loadState(), LoadState::Loading);
    EXPECT_FALSE(GameTime::TimeFrozen()) << "loading beyond the emergency radius";

    MoveTo(agent, Gap(19));
    StepFrames(1);
    EXPECT_TRUE(EmergencyFrozen());
    StepUntil([&] { return east->loadState() == LoadState::Loaded; });
    EXPECT_FALSE(GameTime::TimeFrozen());
    // Checks the set of freezes itself too, so that no entry is left behind after the load.
    EXPECT_EQ(GameTime::timeFreezes().size(), 0u);

    // The emergency is remembered until the agent leaves the region: after that a near load freezes
    // again.
    MoveTo(agent, Gap(200));
    StepUntil([&] { return east->loadState() == LoadState::Unloaded; });
    EXPECT_TRUE(agent->emergencyRegions().empty());
    MoveTo(agent, Gap(5));
    StepFrames(1);
    EXPECT_TRUE(EmergencyFrozen()) << "the second time too";
}

// A world-scene change switches joining off while it swaps the world scene; a world scene that takes
// a while to load holds it off long enough to look.
TEST_F(StreamingTest, WithJoiningOffAgentsStillLeaveAndNothingStartsLoading) {
    Region* east = AddRegion("East", Vector3(100, 0, 0));
    Region* west = AddRegion("West", Vector3(-100, 0, 0));
    RegionAgent* agent = AddAgent("Player", Gap(10));
    StepUntil([&] { return ContentIn("East"); });

    // A slow scene load keeps joining switched off for many frames, enough to move the agent and
    // watch for ten of them.
    runtime->scenes().AddToCatalog("Slow World", [](engine::Scene&) {}, {.load = 40});
    RegionLoading::ChangeToScene("Slow World", nullptr);
    StepUntil([] { return !RegionLoading::loadRegions(); }, 200);
    // Ends the test if joining was never seen off, because the checks that follow would then prove
    // nothing.
    ASSERT_FALSE(RegionLoading::loadRegions());
    // The agent is now inside West's footprint, where an ordinary step would join the region,
    // start its load and freeze time at once.
    MoveTo(agent, Vector3(-100, 0, 0));  // far from East, on top of West
    StepFrames(10);
    EXPECT_EQ(east->loadState(), LoadState::Unloaded);
    EXPECT_EQ(west->loadState(), LoadState::Unloaded);
    EXPECT_TRUE(agent->currentRegions().empty());
    EXPECT_TRUE(agent->emergencyRegions().empty());
    EXPECT_FALSE(GameTime::TimeFrozen());

    StepUntil([] { return RegionLoading::loadRegions(); }, 200);
    ASSERT_TRUE(RegionLoading::loadRegions()) << "the change switches it on again";
    StepFrames(1);
    EXPECT_EQ(agent->currentRegions().count(west), 1u) << "the next step joins what lies around";
    // The agent stands at distance 0 from a region that has only just started to load, so the
    // emergency applies straight away.
    EXPECT_TRUE(EmergencyFrozen());
}

TEST_F(StreamingTest, AnAgentSwitchedOffLeavesAndSwitchedOnRejoinsInItsFirstStep) {
    Region* east = AddRegion("East", Vector3(100, 0, 0));
    RegionAgent* agent = AddAgent("Player", Gap(30));
    StepUntil([&] { return ContentIn("East"); });

    // Leaving takes effect inside this call: both sides of the link are checked without stepping a
    // frame.
    agent->gameObject().SetActive(false);
    EXPECT_TRUE(agent->currentRegions().empty());
    EXPECT_TRUE(east->currentAgents().empty());
    // Waits for the unload to end, so that rejoining has to start a fresh load instead of finding
    // the content still in.
    StepUntil([&] { return east->loadState() == LoadState::Unloaded; });

    agent->gameObject().SetActive(true);
    StepFrames(1);
    EXPECT_EQ(agent->currentRegions().count(east), 1u);
    EXPECT_EQ(east->loadState(), LoadState::Loading);

    // Unlike switching off, this is checked after a step. The agent pointer must not be used any
    // more, so only the region's side is read.
    engine::Destroy(&agent->gameObject());
    StepFrames(1);
    EXPECT_TRUE(east->currentAgents().empty()) << "a destroyed agent leaves too";
    StepUntil([&] { return east->loadState() == LoadState::Unloaded; });
    EXPECT_FALSE(ContentIn("East"));
}

TEST_F(StreamingTest, AdjustRadiusLastsOnlyUntilTheNextStep) {
    AddRegion("East", Vector3(100, 0, 0));
    // 70 m lies between the normal load radius of 60 and the adjusted one of 80, so the agent
    // would join if the adjustment survived into the next step.
    RegionAgent* agent = AddAgent("Player", Gap(70));
    StepFrames(1);
    agent->AdjustRadius(20);
    EXPECT_EQ(agent->loadRadius(), 80);
    EXPECT_EQ(agent->unloadRadius(), 110);
    StepFrames(1);
    EXPECT_EQ(agent->loadRadius(), 60);
    EXPECT_TRUE(agent->currentRegions().empty()) << "the step recomputed the radii before it queried";
}

}  // namespace
}  // namespace streaming_test
