#include "story/conversations/actor_conversation.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/heroes/hero_builder.h"
#include "conversation_world.h"
#include "foundation/flow/quitting.h"
#include "player/movement/actor_movement.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/conversations/con_act_look_at.h"

namespace conversation_test {
namespace {

class ActorConversationTest : public ConversationWorld {
protected:
    // A character with a mover who plays `character`.
    Actor_Conversation* MakeWalker(CharacterData* character, const engine::Vector3& feet = {0, 0, 0}) {
        veyran::content::HeroOptions options;
        options.name = character ? character->name() : "Walker";
        options.position = feet;
        options.player = false;
        options.camera = false;
        Actor_Conversation* talk = nullptr;
        options.extra = [&](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            talk = hero.AddComponent<Actor_Conversation>();
            talk->SetCharacterData(character);
            behaviours.push_back(talk);
        };
        veyran::content::Hero hero = veyran::content::BuildHero(options);
        mover = hero.mover;
        return talk;
    }

    Actor_Movement* mover = nullptr;
};

TEST_F(ActorConversationTest, AStoppingConversationHoldsTheMoverAndReleasesItAtItsEnd) {
    auto* elder = engine::Assets::Create<CharacterData>("Elder");
    Actor_Conversation* talk = MakeWalker(elder);
    for (Type type : {Type::MissionQuip, Type::Cutscene, Type::MissionDialogue}) {
        Conversation* conversation = MakeConversation(type, false);
        conversation->AddActor(talk);
        talk->StartConversation(conversation);
        const size_t held = conversation->stopsGameplay() ? 1u : 0u;
        EXPECT_EQ(mover->movementGroup().movementSources().size(), held);
        EXPECT_EQ(mover->gravityFreezeGroup().gravityFreezes().size(), held);
        ASSERT_EQ(mover->yawRotationGroup().rotationSources().size(), held);
        if (held) {
            EXPECT_EQ(mover->movementGroup().movementSources()[0]->priorityLevel(),
                      MovementPriorityLevel::Conversation);
            EXPECT_EQ(mover->yawRotationGroup().rotationSources()[0]->tag(), "Conversation");
        }
        conversation->StopConversation();
        EXPECT_TRUE(mover->movementGroup().movementSources().empty());
        EXPECT_TRUE(mover->yawRotationGroup().rotationSources().empty());
        StepFrames(1);
    }
}

TEST_F(ActorConversationTest, AFrozenActorTurnsToALookAtPointAndToAnAlignedInputYaw) {
    auto* elder = engine::Assets::Create<CharacterData>("Elder");
    Actor_Conversation* talk = MakeWalker(elder, {0, 0, 0});
    Conversation* conversation = MakeConversation(Type::Cutscene, false);
    auto* look = AddNode<ConAct_LookAt>(conversation);
    look->SetCharacterData(elder);
    look->SetUseSmoothing(false);
    engine::GameObject* east = engine::GameObject::Create("East");
    east->transform().SetPosition({5, 0, 0});
    look->SetLookAtPoint(east);
    conversation->AddActor(talk);
    talk->StartConversation(conversation);

    look->StartAction();
    ASSERT_NE(talk->rotationSource(), nullptr);
    EXPECT_NEAR(talk->rotationSource()->rotation(), 90.0f, 1e-4f);
    mover->AlignInputYaw(-45);
    EXPECT_NEAR(talk->rotationSource()->rotation(), -45.0f, 1e-4f);

    // Released, nothing holds him to turn.
    conversation->StopConversation();
    look->StartAction();
    EXPECT_EQ(talk->rotationSource(), nullptr);
}

TEST_F(ActorConversationTest, TheRegistryGivesTheActorNearestTheLeadPlayer) {
    auto* guard = engine::Assets::Create<CharacterData>("Guard");
    Speaker lead = MakePlayer();
    Speaker far = MakeSpeaker("FarGuard", guard, false);
    far.object->transform().SetPosition({20, 0, 0});
    Speaker near = MakeSpeaker("NearGuard", guard, false);
    near.object->transform().SetPosition({3, 0, 0});
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(guard), near.conversation);
    lead.object->transform().SetPosition({18, 0, 0});
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(guard), far.conversation)
        << "sorted again each time";

    engine::DestroyImmediate(far.object);
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(guard), near.conversation);
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(nullptr), nullptr);

    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(guard), nullptr)
        << "cleared on the return to the menu";
}

}  // namespace
}  // namespace conversation_test
