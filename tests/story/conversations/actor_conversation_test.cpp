#include "story/conversations/actor_conversation.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "story/conversations/con_act_animation.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/conversation.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::EventRecorder;

class ActorConversationTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        jory = engine::Assets::Create<CharacterData>("Jory");
        elder = engine::Assets::Create<CharacterData>("Elder");
        engine::GameObject* object = engine::GameObject::Create("Jory");
        engine::CreationBatch batch(world());
        Actor* actor = object->AddComponent<Actor>();
        member = object->AddComponent<Actor_Conversation>();
        member->SetCharacterData(jory);
        actor->SetActorBehaviours({member});
    }

    Conversation* Talk() { return engine::GameObject::Create("Talk")->AddComponent<Conversation>(); }

    template <class Node>
    Node* Add(Conversation* talk) {
        engine::GameObject* object = engine::GameObject::Create("Node");
        object->transform().SetParent(&talk->transform(), false);
        return object->AddComponent<Node>();
    }

    CharacterData* jory = nullptr;
    CharacterData* elder = nullptr;
    Actor_Conversation* member = nullptr;
};

TEST_F(ActorConversationTest, HeSpeaksOnlyWhileTheCurrentNodeIsHisLineBeingSaid) {
    Conversation* talk = Talk();
    ConAct_Speak* line = Add<ConAct_Speak>(talk);
    line->SetCharacters(jory, elder);
    line->SetIsSpeaking(true);
    talk->StartConversationAction(line);
    EXPECT_FALSE(member->IsSpeaking()) << "not his conversation yet";

    member->StartConversation(talk);
    EXPECT_TRUE(member->IsSpeaking());
    line->SetIsSpeaking(false);
    EXPECT_FALSE(member->IsSpeaking()) << "the line has been said";

    ConAct_Speak* theirs = Add<ConAct_Speak>(talk);
    theirs->SetCharacters(elder, jory);
    theirs->SetIsSpeaking(true);
    talk->StartConversationAction(theirs);
    EXPECT_FALSE(member->IsSpeaking()) << "someone else's line";

    auto* dance = Add<ConAct_Animation>(talk);
    dance->Set(jory, nullptr);
    talk->StartConversationAction(dance);
    EXPECT_FALSE(member->IsSpeaking()) << "not a spoken line";

    line->SetIsSpeaking(true);
    talk->StartConversationAction(line);
    member->StopConversation();
    EXPECT_FALSE(member->IsSpeaking()) << "no conversation";
}

TEST_F(ActorConversationTest, HeRelaysTheNodesOfHisCurrentConversationOnlyAndJoinsItsMembersOnce) {
    EventRecorder nodes(member->conversationActionEvent());
    Conversation* first = Talk();
    Conversation* second = Talk();
    ConAct_Speak* line = Add<ConAct_Speak>(first);
    EXPECT_EQ(line->parentConversation(), first);

    member->StartConversation(first);
    member->StartConversation(first);
    EXPECT_EQ(first->actors().size(), 1u);
    first->StartConversationAction(line);
    ASSERT_EQ(nodes.count(), 1u) << "subscribed once however often started";
    EXPECT_EQ(nodes.last(), line);

    member->StartConversation(second);
    first->StartConversationAction(line);
    EXPECT_EQ(nodes.count(), 1u) << "the conversation he left";
    second->StartConversationAction(Add<ConAct_Speak>(second));
    EXPECT_EQ(nodes.count(), 2u);

    member->StopConversation();
    second->StartConversationAction(Add<ConAct_Speak>(second));
    EXPECT_EQ(nodes.count(), 2u) << "after the stop";
}

TEST_F(ActorConversationTest, ANodeOutsideAConversationHasNoParentConversation) {
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<ConAct_Speak>();
    EXPECT_EQ(loose->parentConversation(), nullptr);
    engine::GameObject* plain = engine::GameObject::Create("Plain");
    loose->transform().SetParent(&plain->transform(), false);
    EXPECT_EQ(loose->parentConversation(), nullptr);
}

}  // namespace
