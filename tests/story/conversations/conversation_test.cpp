/*
 * Plays conversations in a simulated world and checks when gameplay freezes, when the screen
 * fades, which nodes run, and which conversation an actor ends up in. Tests build speakers, a
 * conversation and its nodes with the ConversationWorld helpers, start it, step frames or seconds,
 * then read events, actor state, the fades list and the log. A HoldNode keeps a run waiting until
 * its release flag is set, while a plain ConversationAction lets the walk move on within the same
 * frame. A conversation is destroyed when it ends, so tests that look at its lifetime take an
 * engine::Ref beforehand and read that instead of the raw pointer.
 */
#include "story/conversations/conversation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversation_world.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_info.h"
#include "player/multiplayer/multiplayer.h"
#include "story/conversations/conversation_receiver.h"
#include "story/conversations/trigger_object_conversation.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace conversation_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// One row of the type table. The fade flag is an input, handed to MakeConversation; stopsGameplay
// and fadesToBlack are expected results. The two fade fields can differ: CombatGrunt asks for a
// fade and gets none.
struct TypeCase {
    std::string name;
    Type type;
    bool fade;
    bool stopsGameplay;
    bool fadesToBlack;  // the fast fade runs at start and end
};
// GoogleTest finds this overload through the argument's namespace, so a failing case is printed by
// its name.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.name;
}

// Serves both TEST_P and TEST_F. Only the TEST_P body may call GetParam, because the TEST_F cases
// run without a parameter.
class ConversationTypeTest : public ConversationWorld, public ::testing::WithParamInterface<TypeCase> {};

// Follows one conversation through its whole life: start, set-up, a held node, release, end and
// destruction. The same steps serve each row, and only the wait before the node runs and the
// expected fades depend on the type.
TEST_P(ConversationTypeTest, FreezesOrReleasesGameplayAndFadesByItsType) {
    const TypeCase& c = GetParam();
    Speaker player = MakePlayer();
    Conversation* conversation = MakeConversation(c.type, c.fade);
    auto* hold = AddNode<HoldNode>(conversation);
    EventRecorder started(player.conversation->startConversationEvent());
    EventRecorder stopped(player.conversation->stopConversationEvent());
    EventRecorder ended(conversation->conversationEndedEvent());

    // Turns false once the conversation is destroyed. After the release below, only this reference
    // and the recorders are used, since the raw pointer then dangles.
    engine::Ref<Conversation> alive(conversation);
    // Read before the start, because the first fade must carry the very frame in which
    // StartConversation was called.
    const int64_t start = Frame();
    conversation->StartConversation(player.actor);
    // A fade is waited out; a fading type without fade sets up inside the start; the others wait
    // one frame.
    if (c.fadesToBlack) {
        EXPECT_FALSE(hold->actionRunning());
        // Brackets the end of the fade: 0.05 s before it the node must still be idle, and after
        // another 0.1 s, so 0.05 s past it, the node must be running.
        StepSeconds(Conversation::kFadeSeconds - 0.05f);
        EXPECT_FALSE(hold->actionRunning());
        StepSeconds(0.1f);
    } else if (!c.stopsGameplay) {
        EXPECT_FALSE(hold->actionRunning());
        StepFrames(1);
    }
    // A type that stops gameplay without a fade takes neither branch above, so here its node must
    // already run with no frame stepped since the start.
    ASSERT_TRUE(hold->actionRunning());
    EXPECT_EQ(started.count(), 1u);
    EXPECT_TRUE(player.conversation->conversing());
    EXPECT_EQ(player.conversation->gameplayStopped(), c.stopsGameplay);
    StepFrames(3);

    hold->release = true;
    // Long enough to cover a closing fade, so the same wait serves types with and without one.
    StepSeconds(0.5f);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_EQ(stopped.count(), 1u);
    EXPECT_FALSE(player.conversation->conversing());
    EXPECT_FALSE(player.conversation->gameplayStopped());
    EXPECT_FALSE(alive) << "destroyed with its nodes";
    if (c.fadesToBlack) {
        // Two pairs: to black and back at the opening, to black and back at the close. Only the
        // first frame number is known in advance, so the other entries are compared by prefix
        // alone.
        ASSERT_EQ(fades.size(), 4u);
        EXPECT_EQ(fades[0], "to@" + std::to_string(start));
        EXPECT_EQ(fades[1].substr(0, 5), "from@");
        EXPECT_EQ(fades[2].substr(0, 3), "to@");
        EXPECT_EQ(fades[3].substr(0, 5), "from@");
    } else {
        EXPECT_THAT(fades, IsEmpty());
    }
}

// The two types that stop gameplay appear with and without a fade. The other three pass fade as
// true and still expect none, which shows that the flag has no effect on them. The lambda uses
// each row's name as the test suffix, so names must be unique and may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryType, ConversationTypeTest,
    ::testing::Values(TypeCase{"CombatGrunt", Type::CombatGrunt, true, false, false},
                      TypeCase{"MissionQuip", Type::MissionQuip, true, false, false},
                      TypeCase{"MissionDialogueWithFade", Type::MissionDialogue, true, true, true},
                      TypeCase{"MissionDialogueWithoutFade", Type::MissionDialogue, false, true, false},
                      TypeCase{"CutsceneWithFade", Type::Cutscene, true, true, true},
                      TypeCase{"CutsceneWithoutFade", Type::Cutscene, false, true, false},
                      TypeCase{"Tutorial", Type::Tutorial, true, false, false}),
    [](const auto& info) { return info.param.name; });

// Ties the fade back to the node rather than to a fixed delay after the start: the screen stays
// black until a node is there to be seen.
TEST_F(ConversationTypeTest, FadingDialogueFadesBackOneFrameAfterItsFirstWaitingNode) {
    Speaker player = MakePlayer();
    Conversation* conversation = MakeConversation(Type::MissionDialogue);
    auto* hold = AddNode<HoldNode>(conversation);
    conversation->StartConversation(player.actor);
    int64_t holdStart = -1;
    // Adding the listener after the start is early enough here, because a fading conversation
    // reports no node until its opening fade is over. The -1 remains if no node is reported at
    // all.
    conversation->conversationActionEvent().AddListener([&](ConversationAction*) { holdStart = Frame(); });
    StepSeconds(0.3f);
    ASSERT_GE(holdStart, 0);
    ASSERT_EQ(fades.size(), 2u);
    // If the node is reported on frame 20, the entry must read "from@21".
    EXPECT_EQ(fades[1], "from@" + std::to_string(holdStart + 1));

    hold->release = true;
    // Two frames finish the node but not the closing fade. In that gap there is no current action,
    // yet the player stays frozen until the fade is done.
    StepFrames(2);
    EXPECT_TRUE(player.conversation->gameplayStopped()) << "held through the closing fade";
    EXPECT_EQ(conversation->currentConversationAction(), nullptr);
    StepSeconds(0.3f);
    EXPECT_FALSE(player.conversation->conversing());
}

// Compares a type that stops gameplay with one that doesn't. The cutscene has no fade, so its
// set-up is done inside the start and stopping it in the same frame already has a freeze to undo.
TEST_F(ConversationTypeTest, StoppingGameplayBlocksTheCharacterInputForTwoFramesAfterwards) {
    Speaker player = MakePlayer();
    Conversation* conversation = MakeConversation(Type::Cutscene, false);
    AddNode<HoldNode>(conversation);
    conversation->StartConversation(player.actor);
    conversation->StopConversation();
    EXPECT_EQ(player.input->characterInputDisabledFrames(), 2);

    Conversation* quip = MakeConversation(Type::MissionQuip);
    AddNode<HoldNode>(quip);
    // Lets the two blocked frames from the cutscene run out. Otherwise the zero expected below
    // could be spoiled by what the first conversation left behind.
    StepFrames(3);
    quip->StartConversation(player.actor);
    // A quip is set up one frame after its start, so without this step the stop would come before
    // the conversation had begun.
    StepFrames(1);
    quip->StopConversation();
    EXPECT_EQ(player.input->characterInputDisabledFrames(), 0);
}

// With no node to wait on, nothing triggers the fade back after the opening. The closing fade
// therefore starts on a screen that is already black, which gives three fade entries instead of
// the usual four and an end only after both fades have passed.
TEST_F(ConversationTypeTest, WithoutNodesAFadingConversationOnlyOpensAndCloses) {
    Speaker player = MakePlayer();
    Conversation* conversation = MakeConversation(Type::MissionDialogue);
    EventRecorder ended(conversation->conversationEndedEvent());
    conversation->StartConversation(player.actor);
    StepSeconds(0.3f);
    EXPECT_EQ(ended.count(), 0u) << "black for two fades";
    StepSeconds(0.2f);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_EQ(fades.size(), 3u);  // to, to again, from
}

// Two players share the screen; a fading conversation takes it whole for its length, and the split
// comes back when it ends, whether it ran out or was stopped.
TEST_F(ConversationTypeTest, AFadingConversationUnsplitsTheTwoPlayerScreenAndSplitsItAgainAtItsEnd) {
    Speaker player = MakePlayer();
    Multiplayer::BeginMultiplayer();
    Conversation* conversation = MakeConversation(Type::MissionDialogue);
    auto* hold = AddNode<HoldNode>(conversation);
    conversation->StartConversation(player.actor);
    // The screen is whole one frame into the opening fade, well before the node runs.
    StepFrames(1);
    EXPECT_FALSE(Multiplayer::cameraSplit());
    hold->release = true;
    // Covers the rest of the opening fade, the node and the closing fade. The release can be set
    // this early because a HoldNode still waits its first frame.
    StepSeconds(0.6f);
    ASSERT_FALSE(player.conversation->conversing());
    EXPECT_TRUE(Multiplayer::cameraSplit());

    Conversation* stopped = MakeConversation(Type::Cutscene);
    AddNode<HoldNode>(stopped);
    stopped->StartConversation(player.actor);
    // Moves past the opening fade, so the stop below interrupts a run that is under way.
    StepSeconds(0.3f);
    EXPECT_FALSE(Multiplayer::cameraSplit());
    stopped->StopConversation();
    // No frame is stepped after the stop: the split must be back by the time StopConversation
    // returns.
    EXPECT_TRUE(Multiplayer::cameraSplit());
}

// ---- The walk -----------------------------------------------------------------------------------

class ConversationWalkTest : public ConversationWorld {};

// One frame covers the delayed set-up, all three nodes and the end of the run, since none of the
// nodes waits.
TEST_F(ConversationWalkTest, InstantNodesRunWithinOneFrameAndAreReportedInOrder) {
    Speaker player = MakePlayer();
    Conversation* conversation = MakeConversation(Type::CombatGrunt);
    auto* a = AddNode<ConversationAction>(conversation, "A");
    auto* b = AddNode<ConversationAction>(conversation, "B");
    auto* c = AddNode<ConversationAction>(conversation, "C");
    Chain({a, b, c});
    std::vector<std::string> reported;
    conversation->conversationActionEvent().AddListener(
        [&](ConversationAction* node) { reported.push_back(node->gameObject().name()); });
    EventRecorder actorNodes(player.conversation->conversationActionEvent());
    EventRecorder ended(conversation->conversationEndedEvent());

    conversation->StartConversation(player.actor);
    StepFrames(1);
    EXPECT_THAT(reported, ElementsAre("A", "B", "C"));
    // The player is the sole actor here, so three nodes make three relayed events.
    EXPECT_EQ(actorNodes.count(), 3u) << "each actor relays the nodes";
    EXPECT_EQ(ended.count(), 1u);
}

// The first pass leaves A unconnected, the second connects it to B and destroys B before the
// start. Both count as a normal end, with no error logged. B is a HoldNode, so if the walk reached
// it in the first pass, the run would wait and the ended count would stay at 0.
TEST_F(ConversationWalkTest, AnExitWithoutTargetOrWithADestroyedTargetEndsTheRun) {
    Speaker player = MakePlayer();
    for (bool destroyTarget : {false, true}) {
        Conversation* conversation = MakeConversation(Type::CombatGrunt);
        auto* a = AddNode<ConversationAction>(conversation, "A");
        auto* b = AddNode<HoldNode>(conversation, "B");
        if (destroyTarget) {
            a->Connect(0, b);
            engine::DestroyImmediate(&b->gameObject());
        }
        EventRecorder ended(conversation->conversationEndedEvent());
        conversation->StartConversation(player.actor);
        StepFrames(2);
        EXPECT_EQ(ended.count(), 1u) << (destroyTarget ? "destroyed target" : "no target");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Logged();
}

// A leads to B and B back to A, and neither waits, so an unchecked walk would never leave the
// frame. Cutting it still counts as an end: the event fires once and the player is freed. The
// single error must name the conversation so that its graph can be found.
TEST_F(ConversationWalkTest, ACycleOfInstantNodesIsCutWithAnErrorInsteadOfHanging) {
    Speaker player = MakePlayer();
    Conversation* conversation = MakeConversation(Type::MissionQuip, true, "Loop");
    auto* a = AddNode<ConversationAction>(conversation, "A");
    auto* b = AddNode<ConversationAction>(conversation, "B");
    Chain({a, b});
    b->Connect(0, a);
    EventRecorder ended(conversation->conversationEndedEvent());

    conversation->StartConversation(player.actor);
    StepFrames(1);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_FALSE(player.conversation->conversing());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << Logged();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Loop\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "never wait"), 1);
}

// The counterpart to the cycle above: one waiting node in the loop hands control back to the
// frame, so the walk is not cut and no error is logged.
TEST_F(ConversationWalkTest, ACycleThroughAWaitingNodeRunsOnFrameAfterFrame) {
    Speaker player = MakePlayer();
    Conversation* conversation = MakeConversation(Type::MissionQuip);
    auto* a = AddNode<ConversationAction>(conversation, "A");
    auto* hold = AddNode<HoldNode>(conversation, "Hold");
    Chain({a, hold});
    hold->Connect(0, a);
    int starts = 0;
    conversation->conversationActionEvent().AddListener([&](ConversationAction*) { ++starts; });
    conversation->StartConversation(player.actor);
    hold->release = true;  // each pass through it waits its first frame
    StepFrames(10);
    // Each pass reports two nodes, A and Hold. Even at one pass every two frames, ten frames give
    // five passes and so ten starts.
    EXPECT_GE(starts, 10);
    EXPECT_TRUE(player.conversation->conversing());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Logged();
}

// Only the active node is listed. The last check shows that nodes sit on child objects: the
// conversation's own object carries none.
TEST_F(ConversationWalkTest, NodesOnInactiveObjectsAreNotPartOfTheGraph) {
    Conversation* conversation = MakeConversation(Type::CombatGrunt);
    auto* hidden = AddNode<HoldNode>(conversation, "Hidden");
    auto* shown = AddNode<ConversationAction>(conversation, "Shown");
    hidden->gameObject().SetActive(false);
    EXPECT_EQ(conversation->actions(), std::vector<ConversationAction*>{shown});
    EXPECT_EQ(shown->parentConversation(), conversation);
    EXPECT_EQ(conversation->GetComponent<ConversationAction>(), nullptr);
}

TEST_F(ConversationWalkTest, NodesFindTheirActorsWhenTheRunStartsAndEachIsListedOnce) {
    auto* elder = engine::Assets::Create<CharacterData>("Elder", "Elder Rowan");
    Speaker player = MakePlayer();
    Speaker npc = MakeSpeaker("Rowan", elder, false);
    Conversation* conversation = MakeConversation(Type::Cutscene, false);
    // Adds the same actor twice and then null while the run is being set up. The list must come
    // out with the actor once and no null entry.
    struct Finder : HoldNode {
        CharacterData* character = nullptr;
        void Initialize() override {
            parentConversation()->AddActor(Actor_Conversation::GetActorByCharacterData(character));
            parentConversation()->AddActor(Actor_Conversation::GetActorByCharacterData(character));
            parentConversation()->AddActor(nullptr);
        }
    };
    // The character has to be set before the start, because Initialize reads it during set-up.
    AddNode<Finder>(conversation)->character = elder;
    conversation->StartConversation(player.actor);  // no fade: the set-up runs inside the start
    // Order matters in this comparison: the player who started the conversation comes first, then
    // the actors added by nodes.
    EXPECT_EQ(conversation->actors(),
              (std::vector<Actor_Conversation*>{player.conversation, npc.conversation}));
    // The freeze reaches an actor that a node brought in, as well as the player who started the
    // conversation.
    EXPECT_TRUE(npc.conversation->gameplayStopped());
    conversation->StopConversation();
    EXPECT_FALSE(npc.conversation->conversing());
}

// ---- Newer and older ---------------------------------------------------------------------------

class ConversationOrderTest : public ConversationWorld {};

// A quip replaces even a cutscene, so for a player the newer conversation wins whatever the types
// are. The old one ends inside the second StartConversation call, while the new one takes the
// player a frame later, which leaves the player free in between.
TEST_F(ConversationOrderTest, ANewerConversationStopsThePlayersOlderOneOfAnyType) {
    for (Type older : {Type::CombatGrunt, Type::Cutscene, Type::Tutorial}) {
        Speaker player = MakePlayer("Jory" + std::to_string(static_cast<int>(older)));
        Conversation* first = MakeConversation(older, false, "First");
        int holdStops = 0;
        auto* hold = AddNode<HoldNode>(first);
        // The counter lives in the test, not in the node, so it can still be read after the node
        // has been destroyed with its conversation.
        hold->stopsSeen = &holdStops;
        first->StartConversation(player.actor);
        StepFrames(2);
        ASSERT_TRUE(hold->actionRunning());

        engine::Ref<Conversation> firstAlive(first);
        std::vector<std::string> order;
        first->conversationEndedEvent().AddListener([&](Conversation*) { order.push_back("first ended"); });
        Conversation* second = MakeConversation(Type::MissionQuip, false, "Second");
        AddNode<HoldNode>(second);
        player.conversation->startConversationEvent().AddListener(
            [&](Conversation* c) { order.push_back(c->gameObject().name() + " started"); });
        second->StartConversation(player.actor);
        // Checked before any frame is stepped, which proves that the older conversation ends
        // synchronously.
        EXPECT_THAT(order, ElementsAre("first ended"));
        EXPECT_FALSE(player.conversation->conversing()) << "released before the new one's first frame";
        StepFrames(1);
        EXPECT_FALSE(firstAlive);
        EXPECT_EQ(holdStops, 2);  // its own start, and the destruction
        EXPECT_THAT(order, ElementsAre("first ended", "Second started"));
        EXPECT_EQ(player.conversation->currentConversation(), second);
        second->StopConversation();
        // Clears this pass's player before the next one is made, so the passes don't affect each
        // other.
        engine::Destroy(player.object);
        StepFrames(1);
    }
}

// Here conversations are handed to the character directly, and the types are ranked. A lower one
// does not end the higher one, but the character does move over to it: the grunt becomes current
// and the cutscene's freeze is lifted. A higher one ends the current conversation before taking
// the character.
TEST_F(ConversationOrderTest, ACharacterKeepsAHigherConversationWhenGivenALowerOne) {
    auto* elder = engine::Assets::Create<CharacterData>("Elder");
    Speaker npc = MakeSpeaker("Rowan", elder, false);
    Conversation* cutscene = MakeConversation(Type::Cutscene, false, "Cutscene");
    cutscene->AddActor(npc.conversation);
    npc.conversation->StartConversation(cutscene);
    EventRecorder cutsceneEnded(cutscene->conversationEndedEvent());

    Conversation* grunt = MakeConversation(Type::CombatGrunt, false, "Grunt");
    grunt->AddActor(npc.conversation);
    npc.conversation->StartConversation(grunt);
    EXPECT_EQ(cutsceneEnded.count(), 0u);
    EXPECT_EQ(npc.conversation->currentConversation(), grunt);
    EXPECT_FALSE(npc.conversation->gameplayStopped());

    // The way back: a higher one stops the current one first.
    Conversation* dialogue = MakeConversation(Type::MissionDialogue, false, "Dialogue");
    EventRecorder gruntEnded(grunt->conversationEndedEvent());
    npc.conversation->StartConversation(dialogue);
    EXPECT_EQ(gruntEnded.count(), 1u);
    EXPECT_EQ(npc.conversation->currentConversation(), dialogue);
    EXPECT_TRUE(npc.conversation->gameplayStopped());
}

// The new conversation takes the same player, so the first one is stopped from inside its own
// walk, while StartAction is still on the stack. The walk has to notice this when the call returns
// and must not go on to the next node.
TEST_F(ConversationOrderTest, ANodeThatStartsAnotherConversationEndsItsOwnRunCleanly) {
    Speaker player = MakePlayer();
    Conversation* next = MakeConversation(Type::MissionQuip, false, "Next");
    auto* nextHold = AddNode<HoldNode>(next);
    struct Starter : ConversationAction {
        Conversation* next = nullptr;
        Actor* player = nullptr;
        void StartAction() override {
            ConversationAction::StartAction();
            next->StartConversation(player);
        }
    };
    Conversation* first = MakeConversation(Type::MissionQuip, false, "First");
    auto* starter = AddNode<Starter>(first, "Starter");
    auto* after = AddNode<HoldNode>(first, "After");
    // Gives the walk somewhere to go, so a run that carried on after being stopped would show up
    // as a reported "After".
    starter->Connect(0, after);
    starter->next = next;
    starter->player = player.actor;
    std::vector<std::string> reported;
    first->conversationActionEvent().AddListener(
        [&](ConversationAction* node) { reported.push_back(node->gameObject().name()); });

    engine::Ref<Conversation> firstAlive(first);
    first->StartConversation(player.actor);
    StepFrames(3);
    // Even Starter is missing from the list, because a node is reported only after its StartAction
    // returns, and by then the run has been stopped.
    EXPECT_THAT(reported, IsEmpty()) << "the stopped run reports no further node";
    EXPECT_FALSE(firstAlive);
    EXPECT_TRUE(nextHold->actionRunning());
    EXPECT_EQ(player.conversation->currentConversation(), next);
}

// Nobody calls StopConversation here. Destroying the only actor must be enough to fire the ended
// event once and destroy the conversation, even though its node would wait forever.
TEST_F(ConversationOrderTest, AnActorThatGoesAwayStopsItsConversation) {
    Speaker player = MakePlayer();
    Conversation* conversation = MakeConversation(Type::MissionDialogue, false);
    AddNode<HoldNode>(conversation);
    EventRecorder ended(conversation->conversationEndedEvent());
    engine::Ref<Conversation> alive(conversation);
    conversation->StartConversation(player.actor);
    engine::Destroy(player.object);
    StepFrames(2);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_FALSE(alive);
}

// ---- Starters ----------------------------------------------------------------------------------

class ConversationStarterTest : public ConversationWorld {
protected:
    // Builds a quip with one HoldNode on a child object, where conversations look for their nodes.
    // The waiting node keeps a started conversation alive long enough to be inspected.
    engine::Prefab* Template(const std::string& name = "Talk") {
        return engine::Assets::Create<engine::Prefab>(name, [](engine::GameObject& root) {
            root.AddComponent<Conversation>()->SetConversationType(Type::MissionQuip);
            engine::GameObject* node = engine::GameObject::Create("Hold");
            node->transform().SetParent(&root.transform(), false);
            node->AddComponent<HoldNode>();
        });
    }
};

// The second player sets off the volume, yet the lead player gets the conversation and controls
// it, and the second is not drawn in.
TEST_F(ConversationStarterTest, AVolumeStartsItsConversationForTheLeadPlayerAsItsChild) {
    Speaker lead = MakePlayer("Jory");
    Speaker second = MakePlayer("Dax");
    auto* volume = engine::GameObject::Create("Volume")->AddComponent<TriggerObject_Conversation>();
    volume->SetConversationPrefab(Template());
    volume->Trigger(second.actor);
    StepFrames(1);  // a quip sets up one frame later
    Conversation* started = lead.conversation->currentConversation();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->controlPlayer(), lead.actor);
    EXPECT_EQ(started->transform().parent(), &volume->transform());
    EXPECT_FALSE(second.conversation->conversing());
}

TEST_F(ConversationStarterTest, AReceiverStartsTheTemplateItsEventCarries) {
    Speaker lead = MakePlayer();
    auto* event = engine::Assets::Create<GameEventData>("Conversation");
    engine::GameObject* object = engine::GameObject::Create("Receiver");
    ConversationReceiver* receiver = nullptr;
    {
        // The batch closes before the first Invoke, so the receiver already has its event when
        // something is raised.
        engine::CreationBatch batch(world());
        receiver = object->AddComponent<ConversationReceiver>();
        receiver->SetGameEvent(event);
    }
    GameEventInfo empty;
    Corvo::Common::GameEvents::GameEventManager::Invoke(event, empty);
    EXPECT_FALSE(lead.conversation->conversing()) << "no template: nothing starts";

    GameEventInfo payload;
    // The template travels in the payload under the receiver's own key constant. The volume, by
    // contrast, holds its template itself.
    payload.PutObject(ConversationReceiver::kConversationPrefab, Template());
    Corvo::Common::GameEvents::GameEventManager::Invoke(event, payload);
    StepFrames(1);
    ASSERT_NE(lead.conversation->currentConversation(), nullptr);
    EXPECT_EQ(lead.conversation->currentConversation()->transform().parent(), &receiver->transform());
    // Covers both invocations, so an event without a template is ignored silently and is not
    // treated as an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Logged();
}

TEST_F(ConversationStarterTest, WithoutPlayersOrWithAForeignTemplateNothingStarts) {
    auto* volume = engine::GameObject::Create("Volume")->AddComponent<TriggerObject_Conversation>();
    volume->SetConversationPrefab(Template());
    Speaker npc = MakeSpeaker("Rowan", nullptr, false);
    volume->Trigger(npc.actor);
    // A non-player sets off the volume while no player exists. No conversation may even be
    // created, let alone started.
    EXPECT_EQ(engine::FindObjectOfType<Conversation>(), nullptr);

    // Made only now, because the check above depends on there being no player in the world.
    Speaker lead = MakePlayer();
    // The empty builder leaves the root without a Conversation, which makes the template unusable.
    // The call must return null and log one error that names it.
    auto* foreign = engine::Assets::Create<engine::Prefab>("Crate", [](engine::GameObject&) {});
    EXPECT_EQ(ConversationReceiver::StartFromPrefab(*foreign, nullptr, lead.actor), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << Logged();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Crate\""), 1);
    // Gives a deferred destruction time to take effect before checking that no "Crate" object is
    // left in the world.
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::Find("Crate"), nullptr);
}

}  // namespace
}  // namespace conversation_test
