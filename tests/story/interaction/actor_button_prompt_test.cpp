/*
 * Checks which of several competing button prompts an actor shows. The test makes and owns the
 * prompts; the Actor_ButtonPrompt is handed plain pointers, shows the prompt with the highest
 * priority level and goes back to a lower one when that one ends. A prompt ends by Destroy or by
 * being deleted, and one that ended before it was added is refused with an error.
 */
#include "story/interaction/actor_button_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class ActorButtonPromptTest : public veyran::testing::RuntimeTest {
protected:
    static std::unique_ptr<ButtonPrompt> Prompt(const std::string& tag, ButtonPromptPriorityLevel level) {
        return std::make_unique<ButtonPrompt>(tag, level, "Character.Interact", engine::Vector3(1, 2, 3),
                                              false, false);
    }

    // The base fixture is constructed before this initialiser runs, so its setup comes before the
    // actor's object is made.
    Actor_ButtonPrompt* prompts = engine::GameObject::Create("Jory")->AddComponent<Actor_ButtonPrompt>();
};

TEST_F(ActorButtonPromptTest, ShowsTheHighestPromptAndFallsBackAsEachEnds) {
    EXPECT_FALSE(prompts->buttonActive());
    auto interact = Prompt("Interaction", ButtonPromptPriorityLevel::Interaction);
    prompts->AddButtonPrompt(interact.get());
    EXPECT_EQ(prompts->currentButtonPrompt(), interact.get());

    auto dig = Prompt("Dig", ButtonPromptPriorityLevel::Dig);
    auto lift = Prompt("Lift", ButtonPromptPriorityLevel::HeavyPickUp);
    prompts->AddButtonPrompt(dig.get());
    prompts->AddButtonPrompt(lift.get());  // lower than the one shown: it waits below
    EXPECT_EQ(prompts->currentButtonPrompt(), dig.get());

    // Destroy ends the prompt, but the unique_ptr still owns its memory. Of the two left waiting,
    // lift comes before interact because of its level.
    dig->Destroy();
    EXPECT_EQ(prompts->currentButtonPrompt(), lift.get());
    lift.reset();  // deleting a prompt ends it as well
    EXPECT_EQ(prompts->currentButtonPrompt(), interact.get());

    auto digAgain = Prompt("Dig", ButtonPromptPriorityLevel::Dig);  // the ability asks again
    prompts->AddButtonPrompt(digAgain.get());
    EXPECT_EQ(prompts->currentButtonPrompt(), digAgain.get());
    digAgain->Destroy();
    interact->Destroy();
    EXPECT_FALSE(prompts->buttonActive());
    EXPECT_EQ(prompts->currentButtonPrompt(), nullptr);
}

TEST_F(ActorButtonPromptTest, AnEndedPromptIsRefusedWithItsActorNamed) {
    auto ended = Prompt("Grapple", ButtonPromptPriorityLevel::Grapple);
    ended->Destroy();
    prompts->AddButtonPrompt(ended.get());
    EXPECT_FALSE(prompts->buttonActive());
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error,
                  "ButtonPromptGroup on \"Jory\": the button prompt \"Grapple\" was destroyed before it "
                  "was added"),
        1);
}

}  // namespace
