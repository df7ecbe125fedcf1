/*
 * Checks that a scene named "Master" ends up loaded exactly once: added beside the first scene at
 * boot, and not loaded again when it is already there.
 */
#include "foundation/flow/master_scene_enforcer.h"

#include <gtest/gtest.h>

#include "foundation/flow/scene_transition.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::SceneTransition;

class MasterSceneEnforcerTest : public veyran::testing::RuntimeTest {
protected:
    MasterSceneEnforcerTest() {
        scenes().AddToCatalog("Master", [](engine::Scene&) {});
        scenes().AddToCatalog("Splash", [](engine::Scene&) {});
    }
    engine::SceneManager& scenes() { return runtime->scenes(); }
    // Goes through all loaded scenes, because a lookup by name would not reveal a second copy.
    int MasterCount() {
        int count = 0;
        for (int i = 0; i < scenes().sceneCount(); ++i) count += scenes().GetSceneAt(i)->name() == "Master";
        return count;
    }
};

TEST_F(MasterSceneEnforcerTest, LoadsMasterBesideTheFirstSceneWithoutTheQueue) {
    runtime->Boot("Splash");

    EXPECT_EQ(MasterCount(), 1);
    ASSERT_NE(scenes().GetSceneByName("Splash"), nullptr);
    EXPECT_EQ(scenes().activeScene()->name(), "Splash");
    // False although the scene is loaded: it did not come through SceneTransition, which therefore
    // does not list it.
    EXPECT_FALSE(SceneTransition::SceneIsLoaded("Master"));
    // The queue serves only what other start-up hooks ask for (the fade overlay's scene).
    for (int frame = 0; frame < 10; ++frame) runtime->Step(0.02f);
    EXPECT_FALSE(SceneTransition::transitioning());
    EXPECT_EQ(MasterCount(), 1);
    EXPECT_FALSE(SceneTransition::SceneIsLoaded("Master"));
}

TEST_F(MasterSceneEnforcerTest, LeavesALoadedMasterAlone) {
    scenes().LoadSceneImmediate("Master", engine::LoadSceneMode::Single);
    MasterSceneEnforcer::EnforceMasterScene();
    // The repeated call shows that enforcing can be done any number of times without adding a
    // copy.
    MasterSceneEnforcer::EnforceMasterScene();

    EXPECT_EQ(MasterCount(), 1);
}

}  // namespace
