/*
 * Checks when using a character starts a conversation, who is refused, and what happens when he
 * has no conversation to give. A test builds its speakers, puts an Interactable_Talk with a prefab
 * made in code on a character object, calls TryInteract and steps a frame before it looks for the
 * conversation. The outcome is read from the player's current conversation, the talk's own
 * interact event and the error log.
 */
#include "story/conversations/interactable_talk.h"

#include <gtest/gtest.h>

#include <string>

#include "conversation_world.h"
#include "engine/scene/prefab.h"
#include "story/activities/minigames.h"
#include "support/event_recorder.h"

namespace conversation_test {
namespace {

class InteractableTalkTest : public ConversationWorld {
protected:
    // The builder lambda captures nothing, so nothing dangles if the prefab is instantiated after
    // this call has returned.
    engine::Prefab* Template(const std::string& name = "Talk") {
        return engine::Assets::Create<engine::Prefab>(name, [](engine::GameObject& root) {
            root.AddComponent<Conversation>()->SetConversationType(Type::MissionQuip);
            engine::GameObject* node = engine::GameObject::Create("Hold");
            node->transform().SetParent(&root.transform(), false);
            node->AddComponent<HoldNode>();
        });
    }

    // Null is a valid argument: one test passes it to see a use without a prefab. The object's
    // name matters too, because that test looks for "Rowan" in the logged error.
    Interactable_Talk* MakeTalk(engine::Prefab* prefab) {
        engine::GameObject* character = engine::GameObject::Create("Rowan");
        auto* talk = character->AddComponent<Interactable_Talk>();
        talk->SetConversationPrefab(prefab);
        return talk;
    }
};

TEST_F(InteractableTalkTest, TheLeadPlayerStartsTheConversationAtTheTopOfTheHierarchy) {
    Speaker lead = MakePlayer("Jory");
    Interactable_Talk* talk = MakeTalk(Template());
    veyran::testing::EventRecorder used(talk->interactEvent());
    talk->TryInteract(lead.actor);
    StepFrames(1);  // a quip sets up one frame later
    Conversation* started = lead.conversation->currentConversation();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->controlPlayer(), lead.actor);
    EXPECT_EQ(started->transform().parent(), nullptr) << "made beside the character, not under it";
    EXPECT_EQ(used.count(), 1);

    // The character going away does not take the running conversation with it.
    engine::Destroy(&talk->gameObject());
    StepFrames(1);
    EXPECT_EQ(lead.conversation->currentConversation(), started);
}

TEST_F(InteractableTalkTest, TheSecondPlayerAndPlayersInAMinigameAreTurnedAway) {
    Speaker lead = MakePlayer("Jory");
    Speaker second = MakePlayer("Dax");
    Speaker citizen = MakeSpeaker("Citizen", nullptr, false);
    Interactable_Talk* talk = MakeTalk(Template());
    EXPECT_FALSE(talk->CanInteract(second.actor));
    EXPECT_TRUE(talk->CanInteract(citizen.actor)) << "only players are held to the lead rule";
    talk->TryInteract(second.actor);
    StepFrames(1);
    // Looks through the scene, so a conversation started for anyone would fail this, not just one
    // held by the second player.
    EXPECT_EQ(engine::FindObjectOfType<Conversation>(), nullptr);

    // The running minigame is static state, not part of this fixture, which is why the test
    // cancels it at its end.
    Minigames::StartMinigame(engine::GameObject::Create("Game")->AddComponent<Minigame>());
    EXPECT_FALSE(talk->CanInteract(lead.actor));
    talk->SetCanInteractInMinigames(true);
    EXPECT_TRUE(talk->CanInteract(lead.actor));
    Minigames::CancelCurrentMinigame();
}

TEST_F(InteractableTalkTest, WithoutATemplateTheUseIsLoggedAndNothingStarts) {
    Speaker lead = MakePlayer("Jory");
    Interactable_Talk* talk = MakeTalk(nullptr);
    veyran::testing::EventRecorder used(talk->interactEvent());
    talk->TryInteract(lead.actor);
    StepFrames(1);
    EXPECT_EQ(used.count(), 1) << "the interaction itself still happened";
    EXPECT_FALSE(lead.conversation->conversing());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Rowan\""), 1) << Logged();
}

}  // namespace
}  // namespace conversation_test
