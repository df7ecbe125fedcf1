/*
 * Checks that a request to unload the streamed world is taken up a frame after it is made:
 * UnloadAllScenes raises a flag, and the next step drops the flag and hands the work to
 * SceneTransition. One case has a world scene in, the other has none. The waiting loops stop after
 * 20 frames, so a transition that hangs fails the expectations below it.
 */
#include "world/streaming/region_loading.h"

#include <gtest/gtest.h>

#include "engine/runtime/time.h"
#include "foundation/flow/scene_transition.h"
#include "support/gameplay_states.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::SceneTransition;
using Corvo::OpenWorld::RegionLoading::RegionLoading;

class RegionLoadingTest : public veyran::testing::RuntimeTest {
protected:
    RegionLoadingTest() {
        runtime->scenes().AddToCatalog("Forest", [](engine::Scene&) {});
    }
};

TEST_F(RegionLoadingTest, UnloadAllScenesQueuesTheWorldSceneUnloadAFrameLater) {
    veyran::testing::ChangeWorldScene("Forest");

    RegionLoading::UnloadAllScenes();
    EXPECT_TRUE(RegionLoading::unloadingAllScenes());
    EXPECT_FALSE(SceneTransition::transitioning());

    StepFrames(1);
    EXPECT_FALSE(RegionLoading::unloadingAllScenes());
    EXPECT_TRUE(SceneTransition::transitioning());
    for (int i = 0; i < 20 && SceneTransition::transitioning(); ++i) StepFrames(1);

    EXPECT_EQ(runtime->scenes().GetSceneByName("Forest"), nullptr);
    EXPECT_EQ(RegionLoading::currentRegionScene(), "Forest");  // kept for the next change to compare
}

TEST_F(RegionLoadingTest, UnloadAllScenesWithoutAWorldSceneUnloadsNothingAndRunsWhileFrozen) {
    // With a scale of 0 scaled time stands still, so the request has to get through without it.
    engine::Time::SetTimeScale(0);
    RegionLoading::UnloadAllScenes();
    for (int i = 0; i < 20 && (RegionLoading::unloadingAllScenes() || SceneTransition::transitioning()); ++i)
        StepFrames(1);

    EXPECT_FALSE(RegionLoading::unloadingAllScenes());
    EXPECT_FALSE(SceneTransition::transitioning());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

}  // namespace
