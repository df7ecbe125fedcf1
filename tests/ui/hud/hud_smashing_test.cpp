/*
 * Checks that the smashing widget finds the player's smashing behaviour through the HUD, keeps its
 * marker hidden, and shows or hides its box with the player's conversation. The fixture builds a
 * player and a HUD with the widget beneath it, then steps a frame so the HUD can start and pass
 * the player on. The test changes state from outside and steps one frame before it looks again,
 * since the widget answers during the frame and not within the call.
 */
#include "ui/hud/hud_smashing.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "forms/abilities/actor_smashing.h"
#include "player/actor/actor.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace {

// A strong-form player with a conversation state and his HUD with the smashing widget, its marker
// inside what the widget shows.
class HUDSmashingTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::GameObject* object = engine::GameObject::Create("Brawnox");
        {
            engine::CreationBatch batch(engine::Runtime::Current().world());
            Actor* player = object->AddComponent<Actor>();
            conversation = object->AddComponent<Actor_Conversation>();
            smashing = object->AddComponent<Actor_Smashing>();
            player->SetActorBehaviours({conversation, smashing});
            hud = engine::GameObject::Create("HUD")->AddComponent<HUD>();
        }
        engine::GameObject* holder = engine::GameObject::Create("Smashing");
        holder->transform().SetParent(&hud->transform(), false);
        widget = holder->AddComponent<HUD_Smashing>();
        // The box is a child of the widget's object, so hiding the box leaves the widget itself
        // active and able to show it again.
        shown = engine::GameObject::Create("Smashing box");
        shown->transform().SetParent(&holder->transform(), false);
        marker = engine::GameObject::Create("Marker");
        marker->transform().SetParent(&shown->transform(), false);
        widget->SetParentObject(shown);
        widget->SetMarker(marker);
        // The HUD has not started yet, so this only names the player; the frame below starts the
        // HUD and hands him to the widget.
        hud->SetCurrentActor(object->GetComponent<Actor>());
        StepFrames(1);
    }

    Actor_Conversation* conversation = nullptr;
    Actor_Smashing* smashing = nullptr;
    HUD* hud = nullptr;
    HUD_Smashing* widget = nullptr;
    engine::GameObject* shown = nullptr;
    engine::GameObject* marker = nullptr;
};

TEST_F(HUDSmashingTest, TheMarkerStaysHiddenAndTheWidgetHidesInAConversationThatStopsGameplay) {
    EXPECT_EQ(widget->smashing(), smashing);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    marker->SetActive(true);  // whoever shows it, it is hidden again the next frame
    StepFrames(1);
    EXPECT_FALSE(marker->activeSelf());

    auto* talk = engine::GameObject::Create("Conversation")->AddComponent<Conversation>();
    talk->SetConversationType(Conversation::ConversationType::MissionDialogue);
    conversation->StartConversation(talk);
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());
    conversation->StopConversation();
    StepFrames(1);
    EXPECT_TRUE(shown->activeSelf());
}

}  // namespace
