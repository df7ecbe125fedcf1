/*
 * Starts an AddSceneOnStart component and checks that its scenes arrive through SceneTransition
 * while the active scene stays as it was.
 */
#include "foundation/flow/add_scene_on_start.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "foundation/flow/scene_transition.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::SceneTransition;

class AddSceneOnStartTest : public veyran::testing::RuntimeTest {
protected:
    AddSceneOnStartTest() {
        // The loaders are empty because the test needs scenes that can be found by name, not their
        // content.
        for (const char* name : {"Hud", "Music"}) runtime->scenes().AddToCatalog(name, [](engine::Scene&) {});
    }
};

TEST_F(AddSceneOnStartTest, QueuesItsScenesWhenItStartsAndKeepsTheActiveScene) {
    engine::Scene* active = runtime->scenes().activeScene();
    auto* adder = engine::GameObject::Create("Adder")->AddComponent<AddSceneOnStart>();
    adder->SetScenesToAdd({"Hud", "Music"});
    EXPECT_FALSE(SceneTransition::transitioning());

    // Adding the component queues nothing yet; its start comes with the next frame.
    StepFrames(1);
    EXPECT_TRUE(SceneTransition::transitioning());
    // The limit makes a transition that never ends fail the checks below instead of hanging.
    for (int i = 0; i < 20 && SceneTransition::transitioning(); ++i) StepFrames(1);

    EXPECT_NE(runtime->scenes().GetSceneByName("Hud"), nullptr);
    EXPECT_NE(runtime->scenes().GetSceneByName("Music"), nullptr);
    EXPECT_TRUE(SceneTransition::SceneIsLoaded("Music"));
    EXPECT_EQ(runtime->scenes().activeScene(), active);
}

}  // namespace
