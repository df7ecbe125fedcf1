/*
 * Checks what a conversation does to the characters in it: it holds their movement, gravity and
 * turning, cancels an attack, brings the players in front of a speaker and swaps the final boss's
 * animator controller. Walkers, players and the boss come from the hero builder, whose extra hook
 * adds the conversation behaviours while the hero is being built. A test makes a conversation,
 * usually adds its actors, and starts it through one actor's behaviour; many effects are then read
 * at once, with no frame in between. The registry that finds an actor by his character data is
 * tested here too.
 */
#include "story/conversations/actor_conversation.h"

#include <gtest/gtest.h>

#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "content/heroes/hero_builder.h"
#include "conversation_world.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_controller.h"
#include "foundation/flow/quitting.h"
#include "player/actor/actor_teleport.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/conversations/actor_conversation_morvane.h"
#include "story/conversations/actor_conversation_player.h"
#include "story/conversations/con_act_look_at.h"
#include "story/conversations/conversation_animation_events.h"
#include "story/conversations/toggle_adjust_layer.h"
#include "support/event_recorder.h"

namespace conversation_test {
namespace {

class ActorConversationTest : public ConversationWorld {
protected:
    // A character with a mover (and an attack runner) who plays `character`.
    template <class T = Actor_Conversation>
    T* MakeWalker(CharacterData* character, const engine::Vector3& feet = {0, 0, 0}) {
        // The hook captures `talk` by reference and fills it while BuildHero runs, so it is valid
        // by the return. The fixture's mover, controller and attack are overwritten on each call
        // and describe the walker made last. A null character is allowed and gives the name
        // "Walker".
        veyran::content::HeroOptions options;
        options.name = character ? character->name() : "Walker";
        options.position = feet;
        options.player = false;
        options.camera = false;
        options.forms = false;
        T* talk = nullptr;
        options.extra = [&](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            talk = hero.AddComponent<T>();
            talk->SetCharacterData(character);
            attack = hero.AddComponent<Actor_Attack>();
            behaviours.push_back(talk);
            behaviours.push_back(attack);
        };
        veyran::content::Hero hero = veyran::content::BuildHero(options);
        mover = hero.mover;
        controller = hero.controller;
        return talk;
    }

    // A player with his camera rig and his teleport, playing `character` through the player variant.
    struct Player {
        veyran::content::Hero hero;
        Actor_Conversation_Player* talk = nullptr;
    };
    Player MakeTeleportingPlayer(const std::string& name, CharacterData* lead, CharacterData* second,
                                 const engine::Vector3& feet) {
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.forms = false;
        Player made;
        options.extra = [&](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            made.talk = hero.AddComponent<Actor_Conversation_Player>();
            // Both characters are handed to each player, and the behaviour picks the one for his
            // slot later. The beacon hangs below the hero and so moves with him.
            made.talk->SetPlayerCharacters(lead, second);
            auto* teleport = hero.AddComponent<Actor_Teleport>();
            engine::GameObject* beacon = engine::GameObject::Create(name + " beacon");
            beacon->transform().SetParent(&hero.transform(), false);
            teleport->SetTeleportBeacon(beacon);
            behaviours.push_back(made.talk);
            behaviours.push_back(teleport);
        };
        made.hero = veyran::content::BuildHero(options);
        return made;
    }

    static float DistanceXZ(const engine::Vector3& a, const engine::Vector3& b) {
        // Height is left out, so a capsule resting slightly above or below the expected point does
        // not count as a distance.
        return glm::distance(engine::Vector2(a.x, a.z), engine::Vector2(b.x, b.z));
    }

    Actor_Movement* mover = nullptr;
    CustomCharacterController* controller = nullptr;
    Actor_Attack* attack = nullptr;
};

TEST_F(ActorConversationTest, AStoppingConversationHoldsTheMoverAndReleasesItAtItsEnd) {
    auto* elder = engine::Assets::Create<CharacterData>("Elder");
    Actor_Conversation* talk = MakeWalker(elder);
    for (Type type : {Type::MissionQuip, Type::Cutscene, Type::MissionDialogue}) {
        Conversation* conversation = MakeConversation(type, false);
        conversation->AddActor(talk);
        talk->StartConversation(conversation);
        // The expected number of holds, compared with each of the mover's groups. A quip leaves
        // the game running and gives 0, so nothing is held and the controller still snaps to the
        // ground; a cutscene gives 1, so one movement source, one gravity freeze and one rotation
        // source are expected and snapping is off.
        const size_t held = conversation->stopsGameplay() ? 1u : 0u;
        EXPECT_TRUE(talk->actor()->gates().Holds(GateState::Conversing));
        EXPECT_EQ(talk->actor()->gates().Holds(GateState::GameplayStopped), conversation->stopsGameplay());
        EXPECT_EQ(mover->movementGroup().movementSources().size(), held);
        EXPECT_EQ(mover->gravityFreezeGroup().gravityFreezes().size(), held);
        ASSERT_EQ(mover->yawRotationGroup().rotationSources().size(), held);
        if (held) {
            EXPECT_EQ(mover->movementGroup().movementSources()[0]->priorityLevel(),
                      MovementPriorityLevel::Conversation);
            EXPECT_EQ(mover->yawRotationGroup().rotationSources()[0]->tag(), "Conversation");
        }
        EXPECT_EQ(controller->snapToGround(), !held) << "held in the air, not pulled to the ground";
        // Gives the release something to clear. Without a fall speed set during the freeze, the
        // check for 0 after the stop would pass even if nobody reset it.
        controller->SetFallSpeed(-3);
        conversation->StopConversation();
        EXPECT_TRUE(mover->movementGroup().movementSources().empty());
        EXPECT_TRUE(mover->yawRotationGroup().rotationSources().empty());
        EXPECT_TRUE(controller->snapToGround());
        if (held) {
            EXPECT_EQ(controller->fallSpeed(), 0.0f) << "no fall speed carried out of the freeze";
        }
        StepFrames(1);
    }
}

TEST_F(ActorConversationTest, AFrozenActorTurnsToALookAtPointAndToAnAlignedInputYaw) {
    auto* elder = engine::Assets::Create<CharacterData>("Elder");
    Actor_Conversation* talk = MakeWalker(elder, {0, 0, 0});
    Conversation* conversation = MakeConversation(Type::Cutscene, false);
    auto* look = AddNode<ConAct_LookAt>(conversation);
    look->SetCharacterData(elder);
    // Without smoothing the turn is complete as soon as the action starts, so the angle can be
    // read with no frames stepped.
    look->SetUseSmoothing(false);
    engine::GameObject* east = engine::GameObject::Create("East");
    // Seen from the origin, +x is a yaw of 90 degrees, with 0 along +z. The aligned input yaw of
    // -45 then replaces that angle on the same rotation source.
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
    // The same action is run again after the end: it must cope with an actor who has no rotation
    // source and must not create one for him.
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
    // From x = 18 the guard at 20 is 2 m away and the one at 3 is 15 m away, so the answer flips
    // although neither guard has moved. A result remembered from the first lookup would be wrong
    // here.
    lead.object->transform().SetPosition({18, 0, 0});
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(guard), far.conversation)
        << "sorted again each time";

    // The nearer guard is destroyed at once, with no frame stepped, so the registry has to drop
    // him immediately and fall back to the one 15 m away.
    engine::DestroyImmediate(far.object);
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(guard), near.conversation);
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(nullptr), nullptr);

    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(guard), nullptr)
        << "cleared on the return to the menu";
}

TEST_F(ActorConversationTest, AnyConversationCancelsTheAttackUnderWay) {
    auto* elder = engine::Assets::Create<CharacterData>("Elder");
    Actor_Conversation* talk = MakeWalker(elder);
    const engine::Prefab* swing =
        engine::Assets::Create<engine::Prefab>("Swing", [](engine::GameObject& root) {
            Attack* made = root.AddComponent<Attack>();
            made->SetTimeMode(Attack::TimeMode::Fixed);
            // A minute is far longer than the test, so the swing cannot run out by itself and only
            // a cancel can end it.
            made->SetLength(60);
        });
    veyran::testing::EventRecorder cancelled(attack->attackCancelEvent());
    attack->StartAttack(swing);
    ASSERT_TRUE(attack->attacking());
    // A grunt is used because the cancel does not depend on the kind of conversation: even a short
    // combat line ends the swing.
    Conversation* grunt = MakeConversation(Type::CombatGrunt, false);
    grunt->AddActor(talk);
    talk->StartConversation(grunt);
    EXPECT_FALSE(attack->attacking());
    EXPECT_EQ(cancelled.count(), 1);

    talk->StartConversation(MakeConversation(Type::CombatGrunt, false));
    EXPECT_EQ(cancelled.count(), 1) << "nothing to cancel the second time";
}

// The speaker stands at (0, 0, 10) facing -x; 2 m in front of him is (-2, 0, 10), facing +x (90).
class AlignmentTest : public ActorConversationTest {
protected:
    AlignmentTest() {
        // Put in the globals by the constructor, so the teleport event exists before a test makes
        // its first player.
        globals->teleportPlayerToObjectEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToObject");
        jory = engine::Assets::Create<CharacterData>("PlayerJory");
        dax = engine::Assets::Create<CharacterData>("PlayerDax");
        elder = engine::Assets::Create<CharacterData>("Elder");
    }

    Actor_Conversation* MakeSpeakerFacingWest() {
        Speaker speaker = MakeSpeaker("Elder", elder, false);
        speaker.object->transform().SetPositionAndRotation({0, 0, 10}, engine::math::YawRotation(-90));
        return speaker.conversation;
    }

    Conversation* Dialogue(Type type, Actor_Conversation* player, Actor_Conversation* speaker) {
        Conversation* conversation = MakeConversation(type, false);
        conversation->AddActor(player);
        conversation->AddActor(speaker);
        return conversation;
    }

    CharacterData* jory = nullptr;
    CharacterData* dax = nullptr;
    CharacterData* elder = nullptr;
};

TEST_F(AlignmentTest, PlayersTakeTheirSlotsCharacterOneFrameAfterSpawning) {
    Player lead = MakeTeleportingPlayer("Jory", jory, dax, {0, 0, 0});
    Player second = MakeTeleportingPlayer("Dax", jory, dax, {3, 0, 0});
    Player unauthored = MakeTeleportingPlayer("Third", jory, nullptr, {6, 0, 0});
    // Right after spawning nobody is registered yet, so a lookup by character gives null until
    // frames have run. Afterwards the lead has the first character and the second player the
    // second. The third player is not the lead, so he gets the null entry: he stays out of the
    // registry but still counts as initialized.
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(jory), nullptr);
    StepFrames(2);
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(jory), lead.talk);
    EXPECT_EQ(Actor_Conversation::GetActorByCharacterData(dax), second.talk);
    EXPECT_EQ(unauthored.talk->characterData(), nullptr) << "an unauthored slot is not registered";
    EXPECT_TRUE(unauthored.talk->initialized());
}

TEST_F(AlignmentTest, BothPlayersStandInFrontOfTheSpeakerFacingHimButNotOnOneSpot) {
    Player lead = MakeTeleportingPlayer("Jory", jory, dax, {0, 0, 0});
    Player second = MakeTeleportingPlayer("Dax", jory, dax, {3, 0, 0});
    Actor_Conversation* speaker = MakeSpeakerFacingWest();
    StepFrames(2);

    Conversation* dialogue = Dialogue(Type::MissionDialogue, lead.talk, speaker);
    // The second player is not added to the dialogue and does not start it; he is moved because
    // the lead player is. The lead's yaw of 90 is the opposite of the speaker's -90, so they face
    // each other.
    lead.talk->StartConversation(dialogue);
    const engine::Vector3 leadAt = lead.hero.position();
    const engine::Vector3 secondAt = second.hero.position();
    EXPECT_NEAR(DistanceXZ(leadAt, {-2, 0, 10}), 0.0f, 1e-3f) << ::testing::PrintToString(leadAt);
    ASSERT_NE(lead.talk->rotationSource(), nullptr);
    EXPECT_NEAR(lead.talk->rotationSource()->rotation(), 90.0f, 1e-3f);
    EXPECT_LT(DistanceXZ(secondAt, {0, 0, 10}), 3.0f)
        << "the second player comes along: " << ::testing::PrintToString(secondAt);
    // The 3 m limit alone would accept both players at (-2, 0, 10), which is 2 m from the speaker.
    // This lower bound is what keeps their capsules apart.
    EXPECT_GE(DistanceXZ(secondAt, leadAt), 0.9f)
        << "capsules on one spot: " << ::testing::PrintToString(secondAt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Logged();
    dialogue->StopConversation();
}

TEST_F(AlignmentTest, OnlyAnAligningDialogueMovesThePlayers) {
    Player lead = MakeTeleportingPlayer("Jory", jory, dax, {0, 0, 0});
    Actor_Conversation* speaker = MakeSpeakerFacingWest();
    StepFrames(2);
    for (Type type : {Type::Cutscene, Type::MissionQuip, Type::MissionDialogue}) {
        Conversation* conversation = Dialogue(type, lead.talk, speaker);
        // Moving the players takes both a dialogue and the flag. The cutscene and the quip have
        // the flag but the wrong type, the dialogue has the type but not the flag, so he stays at
        // his spawn point in all three rounds.
        conversation->SetAlignPlayerToSpeaker(type != Type::MissionDialogue);
        lead.talk->StartConversation(conversation);
        EXPECT_NEAR(DistanceXZ(lead.hero.position(), {0, 0, 0}), 0.0f, 1e-3f) << static_cast<int>(type);
        conversation->StopConversation();
        StepFrames(3);
    }
}

TEST_F(ActorConversationTest, TheFinalBossIsNeverHeldAndGetsHisUsualControllerBack) {
    auto* boss = engine::Assets::Create<CharacterData>("Morvane");
    auto* base = engine::Assets::Create<engine::AnimatorController>("Boss");
    auto* conversational = engine::Assets::Create<engine::AnimatorOverrideController>("BossTalk", base);
    Actor_Conversation_Morvane* talk = nullptr;
    engine::Animator* animator = nullptr;
    {
        engine::GameObject* object = engine::GameObject::Create("Morvane");
        // The animator sits on an object apart from the boss's body, so the behaviour must use the
        // one it is given. As MakeWalker is not used here, only `mover` is set; `controller` and
        // `attack` stay null.
        animator = object->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(base);
        veyran::content::HeroOptions options;
        options.name = "MorvaneBody";
        options.player = false;
        options.camera = false;
        options.forms = false;
        options.extra = [&](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            talk = hero.AddComponent<Actor_Conversation_Morvane>();
            talk->SetCharacterData(boss);
            talk->SetAnimator(animator);
            talk->SetConversationOverride(conversational);
            behaviours.push_back(talk);
        };
        mover = veyran::content::BuildHero(options).mover;
    }
    Conversation* cutscene = MakeConversation(Type::Cutscene, false);
    cutscene->AddActor(talk);
    talk->StartConversation(cutscene);
    EXPECT_EQ(animator->runtimeAnimatorController(), talk->aoc());
    // The hold is checked after a frame has run, so one that was added late would show up as well.
    // Gameplay still counts as stopped for him: being in a stopping conversation and being held by
    // the mover are separate things.
    StepFrames(1);
    EXPECT_TRUE(mover->movementGroup().movementSources().empty());
    EXPECT_TRUE(mover->gravityFreezeGroup().gravityFreezes().empty());
    EXPECT_TRUE(mover->yawRotationGroup().rotationSources().empty());
    EXPECT_TRUE(talk->gameplayStopped()) << "still in the cutscene, only not held";

    cutscene->StopConversation();
    EXPECT_EQ(animator->runtimeAnimatorController(), base);
    // A second conversation swaps again, and the usual controller is still the one remembered.
    Conversation* again = MakeConversation(Type::MissionDialogue, false);
    again->AddActor(talk);
    // If the behaviour remembered the controller in use at the wrong moment, it would store its
    // own override here and the last check would find that instead of `base`.
    talk->StartConversation(again);
    EXPECT_EQ(animator->runtimeAnimatorController(), talk->aoc());
    again->StopConversation();
    EXPECT_EQ(animator->runtimeAnimatorController(), base);
}

TEST_F(ActorConversationTest, EnteringAGestureStateTellsTheCharacterItsLength) {
    ToggleAdjustLayer hook;
    engine::GameObject* npc = engine::GameObject::Create("Townsperson");
    auto* animator = npc->AddComponent<engine::Animator>();
    auto* events = npc->AddComponent<ConversationAnimationEvents>();
    veyran::testing::EventRecorder started(events->conversationAnimStartEvent());
    // The hook is called by hand in place of a running state machine, and 2.5 is the state length
    // it should pass on unchanged.
    hook.OnStateEnter(*animator, 1, 2.5f);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.last(), 2.5f);

    engine::GameObject* plain = engine::GameObject::Create("Crate");
    // An animator without ConversationAnimationEvents beside it is a valid case: the hook does
    // nothing, and the townsperson's event is not raised again.
    hook.OnStateEnter(*plain->AddComponent<engine::Animator>(), 1, 2.5f);  // nothing to tell
    EXPECT_EQ(started.count(), 1);
}

}  // namespace
}  // namespace conversation_test
