/*
 * Checks that the story's closing event replaces the game's scenes with the credits. SetUp hands
 * the event to a receiver; the test loads the game's scenes through a transition, sends the event
 * and looks at which scenes are loaded and active once the second transition has finished.
 */
#include "ui/frontend/credits_receiver.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "foundation/flow/scene_transition.h"
#include "front_end_world.h"

namespace {

using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;

// The end of the story as the game reaches it: "Game" and "SampleScene" loaded over "Overworld",
// the receiver in the persistent part of the world.
class CreditsReceiverTest : public ui_test::FrontEndWorld {
protected:
    void SetUp() override {
        // Empty scenes are enough, as only their names are checked; "Overworld" is already
        // registered by the base fixture.
        for (const char* name : {"Game", "SampleScene", "Credits"})
            runtime->scenes().AddToCatalog(name, [](engine::Scene&) {});
        storyEnded = engine::Assets::Create<GameEventData>("StoryEnded");
        engine::GameObject* object = engine::GameObject::Create("Credits receiver");
        // The receiver must outlast the scene changes it takes part in.
        engine::DontDestroyOnLoad(*object);
        engine::CreationBatch batch(world());
        object->AddComponent<CreditsReceiver>()->SetGameEvent(storyEnded);
    }

    GameEventData* storyEnded = nullptr;
};

TEST_F(CreditsReceiverTest, TheStorysEndSwapsTheGameScenesForTheCredits) {
    SceneTransitionRequest game;
    game.loadScenes = {"Overworld", "Game", "SampleScene"};
    game.activeSceneName = "Game";
    SceneTransition::Transition(game);
    StepSeconds(0.5f);
    // Makes sure the later change to "Credits" starts from "Game".
    ASSERT_EQ(Active(), "Game");

    GameEventInfo payload;
    // Naming a different scene shows that the destination does not come from the payload.
    payload.PutString("SceneName", "Elsewhere");  // not read
    GameEventManager::Invoke(storyEnded, payload);
    StepSeconds(0.5f);
    EXPECT_FALSE(SceneTransition::transitioning());
    EXPECT_FALSE(Loaded("Game"));
    EXPECT_FALSE(Loaded("SampleScene"));
    EXPECT_TRUE(Loaded("Credits"));
    EXPECT_TRUE(Loaded("Overworld"));
    EXPECT_EQ(Active(), "Credits");
}

}  // namespace
