/*
 * Drives conversation graphs in a small world with one player and one other speaker, and checks
 * when a node lets the run go on, which exit it takes and what it raises or logs. A typical test
 * builds nodes, connects them, attaches recorders, starts the run and then steps frames or taps
 * buttons. Recorders come before the start because several nodes do their work inside
 * StartConversation. Mission branch nodes are also asked for their exit index directly, without a
 * run. Missions, audio and minigames are reached through static functions, so tests set that state
 * up themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "conversation_world.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/audio/audio.h"
#include "engine/scene/prefab.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/utility/position_data.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/actor_rail_grind.h"
#include "presentation/animation/actor_animation.h"
#include "story/activities/minigame_pizza_delivery.h"
#include "story/activities/minigames.h"
#include "story/conversations/con_act_animation.h"
#include "story/conversations/con_act_choice.h"
#include "story/conversations/con_act_current_mission.h"
#include "story/conversations/con_act_custom_value_assignment.h"
#include "story/conversations/con_act_custom_value_conditional.h"
#include "story/conversations/con_act_game_event.h"
#include "story/conversations/con_act_initialize_pizza_customer.h"
#include "story/conversations/con_act_look_at.h"
#include "story/conversations/con_act_mission_state.h"
#include "story/conversations/con_act_mission_step.h"
#include "story/conversations/con_act_multiple_game_events.h"
#include "story/conversations/con_act_random_choice.h"
#include "story/conversations/con_act_sound.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/con_act_tutorial_prompt.h"
#include "story/conversations/con_act_wait.h"
#include "story/missions/mission_instance.h"
#include "story/missions/mission_step_data.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"

namespace conversation_test {
namespace {

using ::testing::ElementsAre;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;
using GameEventTrigger = Corvo::Common::GameEvents::GameEventTrigger;

// Used both as catalog keys and as the event given to a node, so the two must match. Lengths come
// from the catalog the fixture loads, in milliseconds.
constexpr const char* kVoice = "event:/VO/Elder_Greeting";
constexpr const char* kChime = "event:/UI/Chime";

class ConversationNodesTest : public ConversationWorld {
protected:
    // `elder` and `npc` are one character, the asset and the actor who plays him, and so are
    // `hero` and `player`. Lines refer to the assets, and the actor is found from them. The npc
    // stands at z = 4 so that a voice played at his position can be told from one at the origin.
    ConversationNodesTest() {
        engine::Audio::LoadCatalog(
            {.events = {{.path = kVoice, .lengthMs = 4000}, {.path = kChime, .lengthMs = 500}}});
        elder = engine::Assets::Create<CharacterData>("Elder", "Elder Rowan");
        hero = engine::Assets::Create<CharacterData>("PlayerJory", "Jory");
        player = MakePlayer("Jory", hero);
        npc = MakeSpeaker("Rowan", elder, false);
        npc.object->transform().SetPosition({0, 0, 4});
    }

    static void Press(Corvo::Common::Input::InputButton& button) { button.UpdateButton(true); }
    static void Release(Corvo::Common::Input::InputButton& button) { button.UpdateButton(false); }
    // Holds the button down over exactly one frame, so that code reading it during the frame sees
    // the press. No frame follows the release; callers step further frames where they need the
    // outcome.
    void Tap(Corvo::Common::Input::InputButton& button) {
        Press(button);
        StepFrames(1);
        Release(button);
    }

    // A tutorial prompt for `ability`, run to its waiting step: `notYet` raises what must leave it
    // waiting (`why` says what that is), `uses` what completes it and moves the run on.
    void ExpectThePromptCompletesOn(ConAct_TutorialPrompt::Ability ability,
                                    const std::function<void()>& notYet, const char* why,
                                    const std::function<void()>& uses) {
        Conversation* c = MakeConversation(Type::Tutorial);
        auto* prompt = AddNode<ConAct_TutorialPrompt>(c);
        prompt->SetAbility(ability);
        // Without quick progress a finished prompt lingers for about two seconds before its end
        // event. With it the end arrives within the two frames stepped after `uses`.
        prompt->SetQuickProgress(true);
        auto* after = AddNode<HoldNode>(c);
        prompt->Connect(0, after);
        EventRecorder ended(prompt->endEvent());
        c->StartConversation(player.actor);
        StepFrames(2);
        // The two calls are checked apart so that a prompt which completes on the wrong event
        // fails here with its reason, before the right event could hide it. Both run before this
        // helper returns, so callers may capture their locals by reference.
        notYet();
        StepFrames(1);
        EXPECT_EQ(ended.count(), 0u) << why;
        uses();
        StepFrames(2);
        EXPECT_EQ(ended.count(), 1u);
        EXPECT_TRUE(after->actionRunning());
    }

    CharacterData* elder = nullptr;
    CharacterData* hero = nullptr;
    Speaker player, npc;
};

// ---- A graph through every kind --------------------------------------------------------------

TEST_F(ConversationNodesTest, AGraphIsWalkedToItsEndThroughEveryNodeKind) {
    auto* given = engine::Assets::Create<MissionData>("HelpTheElder");
    auto* giveEvent = engine::Assets::Create<GameEventData>("GiveMission");
    auto* cheerEvent = engine::Assets::Create<GameEventData>("Cheer");
    std::vector<std::string> sent;
    // Handing out the mission inside the event is what lets the next node work: State looks the
    // mission up in the log, and just its NotStarted exit is connected. Were the mission still
    // missing from the log, the walk would stop there.
    Corvo::Common::GameEvents::GameEventManager::AddListener(giveEvent, [&](const GameEventInfo&) {
        sent.push_back("give");
        Missions::ReplaceAllMissions({{given, Missions::MissionState::NotStarted, true}});
    });
    Corvo::Common::GameEvents::GameEventManager::AddListener(
        cheerEvent, [&](const GameEventInfo&) { sent.push_back("cheer"); });

    Conversation* c = MakeConversation(Type::MissionDialogue, false);
    auto* look = AddNode<ConAct_LookAt>(c, "Look");
    look->SetCharacterData(hero);
    look->SetLookAtPoint(npc.object);
    auto* speak = AddNode<ConAct_Speak>(c, "Speak");
    speak->SetCharacters(elder, hero);
    speak->SetText("Will you help me?");
    speak->SetVoiceOverEvent(kVoice);
    auto* choice = AddNode<ConAct_Choice>(c, "Choice");
    choice->SetCharacters(hero, elder);
    choice->SetChoiceList({"No", "Yes"});
    auto* refuse = AddNode<ConversationAction>(c, "Refuse");  // leads nowhere: the walk would end
    auto* give = AddNode<ConAct_GameEvent>(c, "Give");
    give->SetGameEventTrigger(GameEventTrigger(giveEvent));
    auto* state = AddNode<ConAct_MissionState>(c, "State");
    state->SetMission(given);
    auto* assign = AddNode<ConAct_CustomValueAssignment>(c, "Assign");
    // Assign has to run before Check, which reads the value back: Elder.Helped becomes 1, the
    // comparison is true and the run leaves through exit 0, the one that is connected.
    assign->SetAssignmentExpression("Elder.Helped = 1");
    auto* check = AddNode<ConAct_CustomValueConditional>(c, "Check");
    check->SetConditionalExpression("Elder.Helped == 1");
    auto* current = AddNode<ConAct_CurrentMission>(c, "Current");
    current->SetMissions({engine::Ref<MissionData>(given)});
    auto* random = AddNode<ConAct_RandomChoice>(c, "Random");
    random->SetNumberOfChoices(2);
    auto* sound = AddNode<ConAct_Sound>(c, "Sound");
    sound->SetAudioEvent(kChime);
    auto* events = AddNode<ConAct_MultipleGameEvents>(c, "Events");
    events->SetGameEventTriggers({GameEventTrigger(cheerEvent)});
    auto* wait = AddNode<ConAct_Wait>(c, "Wait");
    wait->SetWaitTime(0.5f);
    auto* prompt = AddNode<ConAct_TutorialPrompt>(c, "Prompt");
    prompt->SetButtonPresses({ConAct_TutorialPrompt::ButtonPress::Jump});
    prompt->SetQuickProgress(true);

    Chain({look, speak, choice});
    choice->Connect(0, refuse);
    choice->Connect(1, give);
    Chain({give, state});
    state->Connect(ConAct_MissionState::NotStarted, assign);
    Chain({assign, check});
    check->Connect(0, current);
    current->Connect(0, random);  // not in a mission: the mission was only given
    // Which exit is drawn is left to chance, so both lead to Sound and the walked order stays the
    // same for either.
    random->Connect(0, sound);
    random->Connect(1, sound);
    Chain({sound, events, wait, prompt});

    std::vector<std::string> walked;
    // Attached before the start because Look begins inside StartConversation and would otherwise
    // be missing from the list.
    c->conversationActionEvent().AddListener(
        [&](ConversationAction* node) { walked.push_back(node->gameObject().name()); });
    EventRecorder ended(c->conversationEndedEvent());
    c->StartConversation(player.actor);
    EXPECT_TRUE(npc.conversation->gameplayStopped()) << "the line's speaker was found and frozen";
    EXPECT_TRUE(npc.conversation->IsSpeaking());
    EXPECT_FALSE(player.conversation->IsSpeaking());

    StepSeconds(2);  // the line types out
    // One confirm is enough because the typing is finished. During the typing it would just
    // complete the text, and the run would still be at Speak.
    Tap(player.menu->confirm);
    StepFrames(2);
    ASSERT_EQ(walked.back(), "Choice");
    Tap(player.menu->moveDown);
    Tap(player.menu->confirm);
    StepFrames(2);
    ASSERT_EQ(walked.back(), "Wait") << ::testing::PrintToString(walked);
    StepSeconds(0.6f);
    ASSERT_EQ(walked.back(), "Prompt");
    Tap(player.character->jump);
    StepFrames(3);

    EXPECT_THAT(walked, ElementsAre("Look", "Speak", "Choice", "Give", "State", "Assign", "Check", "Current",
                                    "Random", "Sound", "Events", "Wait", "Prompt"));
    EXPECT_THAT(sent, ElementsAre("give", "cheer"));
    EXPECT_EQ(CustomValues::GetCustomValue("Elder.Helped"), 1);
    EXPECT_EQ(engine::Audio::InstancesOf(kChime).size(), 1u);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_FALSE(npc.conversation->conversing());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Logged();
}

TEST_F(ConversationNodesTest, AGameEventNodeMovesOnAtOnceAndSendsItsPayloadAfterItsDelay) {
    veyran::testing::GameEventRecorder rang("BellRang");
    GameEventTrigger send = rang.Send(0.5f);
    send.strings.push_back({"Title", "Bell"});
    send.objects.push_back({"PositionObject", npc.object});
    Conversation* c = MakeConversation(Type::MissionDialogue, false);
    auto* ring = AddNode<ConAct_GameEvent>(c, "Ring");
    ring->SetGameEventTrigger(send);
    auto* wait = AddNode<ConAct_Wait>(c, "Wait");
    wait->SetWaitTime(2);
    Chain({ring, wait});
    EXPECT_TRUE(ring->maintainDOF());
    std::vector<std::string> walked;
    c->conversationActionEvent().AddListener(
        [&](ConversationAction* node) { walked.push_back(node->gameObject().name()); });

    c->StartConversation(player.actor);
    // The node is finished and the run has reached Wait, yet nothing has rung: the delay belongs
    // to the event and does not hold the run. The half second stepped further down then brings the
    // event.
    StepFrames(2);
    EXPECT_THAT(walked, ElementsAre("Ring", "Wait"));
    EXPECT_FALSE(ring->actionRunning());
    EXPECT_TRUE(rang.empty());
    StepSeconds(0.5f);
    ASSERT_EQ(rang.count(), 1u);
    EXPECT_EQ(rang.last().GetString("Title"), "Bell");
    EXPECT_EQ(rang.last().GetObject("PositionObject"), npc.object);
}

TEST_F(ConversationNodesTest, AnAnimationNodePlaysItsClipThroughTheCharactersConversationSlots) {
    auto* clip = engine::Assets::Create<engine::AnimationClip>("Shrug", 1.5f);
    auto* wave = engine::Assets::Create<engine::AnimationClip>("Wave", 2.0f, true);
    auto* base = engine::Assets::Create<engine::AnimatorController>("Baker");
    // The slots form two pairs, 0 and 1, each with a base and a loop clip. The two nodes below use
    // different pairs, so setting the second clip leaves the first one in place.
    for (const char* slot :
         {"Conversation_Base0", "Conversation_Base1", "Conversation_Loop0", "Conversation_Loop1"})
        base->SetClip(slot, nullptr);
    auto* slots = engine::Assets::Create<engine::AnimatorOverrideController>("BakerConversation", base);
    engine::GameObject* baker = engine::GameObject::Create("Baker");
    auto* animator = baker->AddComponent<engine::Animator>();
    Actor_Conversation* talk = nullptr;
    Actor_Animation* driver = nullptr;
    {
        engine::CreationBatch batch(world());
        auto* actor = baker->AddComponent<Actor>();
        talk = baker->AddComponent<Actor_Conversation>();
        talk->SetCharacterData(engine::Assets::Create<CharacterData>("BakerData"));
        driver = baker->AddComponent<Actor_Animation>();
        driver->SetAnimator(animator);
        driver->SetOverrideController(slots);  // the driver plays through its own copy
        actor->SetActorBehaviours({talk, driver});
    }
    Conversation* c = MakeConversation(Type::MissionDialogue, false);
    auto* first = AddNode<ConAct_Animation>(c, "Shrug");
    first->SetCharacterData(talk->characterData());
    first->SetAnimationClip(clip, false);
    auto* second = AddNode<ConAct_Animation>(c, "Wave");
    second->SetCharacterData(talk->characterData());
    second->SetAnimationClip(wave, true);
    auto* hold = AddNode<HoldNode>(c);
    Chain({first, second, hold});
    c->StartConversation(player.actor);

    // No frame has been stepped, yet both clips are in place, so an animation node does not hold
    // the run until its clip is over. Shrug went to pair 1 and Wave to pair 0, which is why
    // ConversationIndex reads 0 by now.
    EXPECT_EQ(first->animatingActor(), talk);
    EXPECT_TRUE(talk->gameplayStopped()) << "the animated character takes part";
    const engine::AnimatorOverrideController* own = driver->overrideController();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetOverride("Conversation_Base1"), clip);
    EXPECT_EQ(own->GetOverride("Conversation_Base0"), wave) << "the next clip takes the other slot pair";
    EXPECT_EQ(animator->GetInteger("ConversationIndex"), 0);
    EXPECT_TRUE(animator->GetBool("ConversationLoop"));
    EXPECT_TRUE(animator->GetTrigger("Conversation"));
    c->StopConversation();
    EXPECT_FALSE(animator->GetBool("ConversationLoop")) << "the loop ends with the conversation";
}

// ---- Spoken lines ------------------------------------------------------------------------------

TEST_F(ConversationNodesTest, ACutsceneLineEndsAfterItsDurationWithoutReadingKeys) {
    Conversation* c = MakeConversation(Type::Cutscene, false);
    auto* speak = AddNode<ConAct_Speak>(c);
    speak->SetCharacters(elder, hero);
    // Without a voice event a line is timed at twenty characters a second, so forty take 2 s. With
    // a lead-in of 0.25 s and a frame at each end it finishes a little after 2.25 s, between the
    // checks at 2.2 s and 2.3 s.
    speak->SetText(std::string(40, 'a'));  // 2 s
    EventRecorder said(speak->speakStartEvent());
    EventRecorder done(speak->speakEndEvent());
    c->StartConversation(player.actor);
    ASSERT_EQ(said.count(), 1u);
    EXPECT_EQ(std::get<0>(said.last()), elder);
    EXPECT_EQ(std::get<2>(said.last()), Type::Cutscene);
    StepSeconds(2.2f);
    EXPECT_EQ(done.count(), 0u);
    StepSeconds(0.1f);
    EXPECT_EQ(done.count(), 1u);
    EXPECT_EQ(speak->currentVisibleCharactersRatio(), 0.0f);
}

TEST_F(ConversationNodesTest, ADialogueLineTypesOutThenWaitsForASecondConfirm) {
    Conversation* c = MakeConversation(Type::MissionDialogue, false);
    auto* speak = AddNode<ConAct_Speak>(c);
    speak->SetCharacters(elder, hero);
    speak->SetText(std::string(40, 'a'));
    EventRecorder done(speak->speakEndEvent());
    c->StartConversation(player.actor);
    // Past the 0.25 s lead-in but far short of the 1.33 s that forty characters need at thirty a
    // second, so the next confirm meets a line still being typed.
    StepSeconds(0.3f);
    EXPECT_TRUE(speak->nextButtonVisible());
    Tap(player.menu->confirm);  // completes the typing only
    EXPECT_EQ(speak->currentVisibleCharactersRatio(), 1.0f);
    // Longer than the line's 2 s. The speaking state ends with that time, but the node itself does
    // not: a dialogue line is left by a confirm given after the text is complete.
    StepSeconds(3);
    EXPECT_FALSE(speak->isSpeaking()) << "the lip flap stops after the duration";
    EXPECT_EQ(done.count(), 0u) << "still waiting for the player";
    Tap(player.menu->confirm);
    StepFrames(1);
    EXPECT_EQ(done.count(), 1u);
}

// Forty characters of each script: a line lasts and types by characters, not by the bytes each
// character takes.
struct ScriptCase {
    const char* name;
    const char* character;  // one character, in UTF-8
};

class SpokenScriptTest : public ConversationNodesTest, public ::testing::WithParamInterface<ScriptCase> {
protected:
    ConAct_Speak* Line(Conversation* c) {
        auto* speak = AddNode<ConAct_Speak>(c);
        speak->SetCharacters(elder, hero);
        std::string text;
        // Forty characters whatever the script. The Japanese one takes three bytes, making 120 in
        // all; timed by bytes at twenty a second that line would last 6 s instead of 2.
        for (int i = 0; i < 40; ++i) text += GetParam().character;
        speak->SetText(text);
        return speak;
    }
};

TEST_P(SpokenScriptTest, ALineOfFortyCharactersLastsTwoSeconds) {
    Conversation* c = MakeConversation(Type::Cutscene, false);
    EventRecorder done(Line(c)->speakEndEvent());
    c->StartConversation(player.actor);
    StepSeconds(2.2f);  // one frame + 0.25 s + 2 s + one frame
    EXPECT_EQ(done.count(), 0u);
    StepSeconds(0.1f);
    EXPECT_EQ(done.count(), 1u);
}

TEST_P(SpokenScriptTest, TheTypewriterRevealsThirtyCharactersASecond) {
    Conversation* c = MakeConversation(Type::MissionDialogue, false);
    ConAct_Speak* speak = Line(c);
    c->StartConversation(player.actor);
    // Waits for the moment the typing begins instead of assuming how long the lead-in takes. The
    // bound of 100 frames makes a button that does not show fail at the assertion rather than hang
    // the test.
    for (int frame = 0; frame < 100 && !speak->nextButtonVisible(); ++frame) StepFrames(1);
    ASSERT_TRUE(speak->nextButtonVisible());
    StepSeconds(0.4f);  // 12 of 40 characters
    // Twelve of forty is 0.3, and the tolerance of 0.02 allows for 0.8 of a character. The next
    // 0.94 s bring the total to 1.34 s, just past 40 / 30 = 1.33 s.
    EXPECT_NEAR(speak->currentVisibleCharactersRatio(), 0.3f, 0.02f);
    StepSeconds(0.94f);
    EXPECT_EQ(speak->currentVisibleCharactersRatio(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(, SpokenScriptTest,
                         ::testing::Values(ScriptCase{"Latin", "a"}, ScriptCase{"Accented", "\u00e9"},
                                           ScriptCase{"Cyrillic", "\u0434"},
                                           ScriptCase{"Japanese", "\u3042"}),
                         veyran::testing::CaseName());

TEST_F(ConversationNodesTest, AVoiceLineLastsItsLengthAndIsReleasedAtItsEnd) {
    Conversation* c = MakeConversation(Type::Cutscene, false);
    auto* speak = AddNode<ConAct_Speak>(c);
    speak->SetCharacters(elder, hero);
    // Five characters would last 0.25 s by the text rule, so the time measured here has to come
    // from the voice event.
    speak->SetText("Hello");
    speak->SetVoiceOverEvent(kVoice);
    c->StartConversation(player.actor);
    const engine::AudioEventInstance voice = speak->voiceOverEventInstance();
    ASSERT_TRUE(voice.IsValid());
    engine::Audio3DAttributes where;
    ASSERT_TRUE(voice.Get3DAttributes(&where));
    EXPECT_EQ(where.position, engine::Vector3(0, 0, 4)) << "from the speaker";
    // The line ends about 4 s in, after the 0.25 s lead-in and another 3.75 s, which together
    // equal the voice's 4000 ms. The checks at 3.9 s and 4.1 s lie on either side of that.
    StepSeconds(3.9f);  // one frame + 0.25 s + 3.75 s
    EXPECT_TRUE(voice.IsValid());
    StepSeconds(0.2f);
    EXPECT_FALSE(voice.IsValid());
    EXPECT_FALSE(player.conversation->conversing()) << "the line, and with it the conversation, ended";
}

TEST_F(ConversationNodesTest, AnInterruptedVoiceLineIsStoppedAndReleased) {
    Conversation* c = MakeConversation(Type::MissionDialogue, false);
    auto* speak = AddNode<ConAct_Speak>(c);
    speak->SetCharacters(elder, hero);
    speak->SetVoiceOverEvent(kVoice);
    speak->SetText("A long story");
    EventRecorder done(speak->speakEndEvent());
    c->StartConversation(player.actor);
    StepSeconds(1);
    const engine::AudioEventInstance voice = speak->voiceOverEventInstance();
    ASSERT_TRUE(voice.IsValid());

    // Starting another conversation for the same player cuts the running one off. The line's end
    // event still fires, so listeners get the end that matches its start, and the voice must not
    // play on.
    Conversation* newer = MakeConversation(Type::MissionQuip);
    newer->StartConversation(player.actor);
    StepFrames(1);
    EXPECT_EQ(done.count(), 1u);
    EXPECT_FALSE(voice.IsValid());
    // The handle is invalid by now and cannot tell how the voice ended, so the stop cause is taken
    // from the audio system's own record.
    const auto records = engine::Audio::InstancesOf(kVoice);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->lastStop, engine::AudioStopCause::Immediate);
    EXPECT_EQ(engine::Audio::SoundingCount(kVoice), 0);
}

TEST_F(ConversationNodesTest, AnEmptyLineIsWarnedAboutAndPassesWithoutDividingByZero) {
    Conversation* c = MakeConversation(Type::MissionDialogue, false, "Empty");
    auto* speak = AddNode<ConAct_Speak>(c, "Silent");
    // No text is set, so a plain division for the visible ratio would be 0 / 0, which is NaN and
    // equals nothing. The line has to count as fully shown instead, and a single confirm then ends
    // it.
    speak->SetCharacters(elder, hero);
    c->StartConversation(player.actor);
    StepSeconds(0.3f);
    EXPECT_EQ(speak->currentVisibleCharactersRatio(), 1.0f);
    Tap(player.menu->confirm);
    StepFrames(2);
    EXPECT_FALSE(player.conversation->conversing());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"Silent\" has an empty line"), 1) << Logged();
}

// ---- Choices -------------------------------------------------------------------------------------

TEST_F(ConversationNodesTest, AChoiceWrapsUpwardsAndLeavesThroughThePickedAnswer) {
    Conversation* c = MakeConversation(Type::MissionQuip);
    auto* choice = AddNode<ConAct_Choice>(c);
    choice->SetChoiceList({"A", "B", "C"});
    // Makes one connection for each answer and uses the answer's text as its id, in list order.
    // That is why index 2 can be connected below and is called C.
    choice->ValidateConnections();
    auto* last = AddNode<HoldNode>(c, "C");
    choice->Connect(2, last);
    ASSERT_EQ(choice->connections().size(), 3u);
    EXPECT_EQ(choice->connections()[2].id, "C");
    EventRecorder asked(choice->speakStartEvent());
    EventRecorder answered(choice->speakEndEvent());
    c->StartConversation(player.actor);
    StepFrames(2);
    Tap(player.menu->moveUp);
    // Up from 0 wraps to 2. The next two taps cross the ends again, 2 to 0 and back to 2; if down
    // stopped at the last answer instead, up would land on 1 and the confirm would leave through
    // an exit with nothing behind it.
    EXPECT_EQ(choice->currentChoiceIndex(), 2);
    Tap(player.menu->moveDown);
    Tap(player.menu->moveUp);
    Tap(player.menu->confirm);
    StepFrames(2);
    EXPECT_TRUE(last->actionRunning());
    EXPECT_EQ(asked.count(), 1u);
    EXPECT_EQ(std::get<2>(asked.last()), Type::MissionDialogue) << "asked as dialogue in every type";
    EXPECT_EQ(answered.count(), 1u);
}

TEST_F(ConversationNodesTest, AChoiceWithoutAnswersIsRefusedWithAWarning) {
    Conversation* c = MakeConversation(Type::MissionQuip);
    // With no answer list there are no exits and nothing to pick, so a node that waited for input
    // would hold the player for good. It ends the run and names itself in the warning.
    EXPECT_EQ(AddNode<ConAct_Choice>(c, "Nothing")->GetConnectionCount(), 0);
    EventRecorder ended(c->conversationEndedEvent());
    c->StartConversation(player.actor);
    StepFrames(2);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"Nothing\" has no answers"), 1) << Logged();
}

// ---- Waits and prompts ---------------------------------------------------------------------------

TEST_F(ConversationNodesTest, AWaitHoldsForItsGameSecondsAndAZeroWaitPassesAtOnce) {
    for (float seconds : {0.0f, 1.0f}) {
        Conversation* c = MakeConversation(Type::Cutscene, false);
        AddNode<ConAct_Wait>(c)->SetWaitTime(seconds);
        EventRecorder ended(c->conversationEndedEvent());
        c->StartConversation(player.actor);
        // A zero wait is over before StartConversation returns, and with no further node the
        // conversation ends there too. For the one-second wait the extra 0.05 s stepped below
        // covers the frames around it.
        EXPECT_EQ(ended.count(), seconds == 0 ? 1u : 0u);
        StepSeconds(seconds + 0.05f);
        EXPECT_EQ(ended.count(), 1u);
    }
}

TEST_F(ConversationNodesTest, APromptSequenceRestartsWhenTheNextPressIsTooLate) {
    Conversation* c = MakeConversation(Type::Tutorial);
    auto* prompt = AddNode<ConAct_TutorialPrompt>(c);
    using B = ConAct_TutorialPrompt::ButtonPress;
    prompt->SetButtonPresses({B::Jump, B::Jump});
    // The timeouts pair with the presses: the second jump has one second after the first, so 1.1 s
    // is too late and 0.5 s is in time. The zero for the first does not make it late, although two
    // frames go by before it is pressed.
    prompt->SetButtonTimeouts({0, 1});
    auto* doneEvent = engine::Assets::Create<GameEventData>("TutorialDone");
    int done = 0;
    Corvo::Common::GameEvents::GameEventManager::AddListener(doneEvent,
                                                             [&](const GameEventInfo&) { ++done; });
    prompt->SetCompleteEventTriggers({GameEventTrigger(doneEvent)});
    EventRecorder presses(prompt->pressEvent());
    EventRecorder ended(prompt->endEvent());
    c->StartConversation(player.actor);
    StepFrames(2);

    Tap(player.character->jump);
    EXPECT_EQ(prompt->index(), 1);
    StepSeconds(1.1f);
    EXPECT_EQ(prompt->index(), 0) << "too late";
    Tap(player.character->jump);
    StepSeconds(0.5f);
    Tap(player.character->jump);
    EXPECT_TRUE(prompt->complete());
    // Completing and ending are separate steps. The finished prompt stays for about 2 s, here
    // between the checks at 1.9 s and 2.1 s, before it raises the end event.
    StepSeconds(1.9f);
    EXPECT_EQ(ended.count(), 0u);
    StepSeconds(0.2f);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(presses.all(), (std::vector<int>{0, 0, 1}));
    StepFrames(1);
    EXPECT_FALSE(player.conversation->conversing());
}

TEST_F(ConversationNodesTest, AnUnfinishedPromptIsCancelledWhenItsConversationStops) {
    Conversation* c = MakeConversation(Type::Tutorial);
    auto* prompt = AddNode<ConAct_TutorialPrompt>(c);
    prompt->SetAbility(ConAct_TutorialPrompt::Ability::Grind);  // nobody grinds: it never completes
    EventRecorder cancelled(prompt->cancelEvent());
    c->StartConversation(player.actor);
    StepSeconds(3);
    EXPECT_TRUE(prompt->actionRunning());
    // Three seconds of waiting did not end the prompt, so stopping the conversation is what ends
    // it here. It then raises the cancel event, from which listeners learn that the prompt was
    // abandoned.
    c->StopConversation();
    StepFrames(1);
    EXPECT_EQ(cancelled.count(), 1u);
}

TEST_F(ConversationNodesTest, AFormWheelPromptCompletesOnTheWheelAndAgainOnItsNextUse) {
    engine::GameObject* object = engine::GameObject::Create("Wheeler");
    Actor_Transformation* wheel = nullptr;
    Actor* actor = nullptr;
    {
        engine::CreationBatch batch(world());
        actor = object->AddComponent<Actor>();
        auto* talk = object->AddComponent<Actor_Conversation>();
        wheel = object->AddComponent<Actor_Transformation>();
        actor->SetActorBehaviours({talk, wheel});
    }
    Conversation* c = MakeConversation(Type::Tutorial);
    auto* prompt = AddNode<ConAct_TutorialPrompt>(c);
    prompt->SetAbility(ConAct_TutorialPrompt::Ability::AlienSelect);
    prompt->SetQuickProgress(true);
    auto* after = AddNode<HoldNode>(c);
    prompt->Connect(0, after);
    EventRecorder ended(prompt->endEvent());
    c->StartConversation(actor);
    StepFrames(2);
    EXPECT_EQ(ended.count(), 0u);
    wheel->selectionWheelEvent().Invoke(true);
    StepFrames(2);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_TRUE(after->actionRunning());
    // The event counts for true and for false alike, and the node still listens after the run has
    // moved on. Listeners of the end event therefore have to cope with hearing it more than once.
    wheel->selectionWheelEvent().Invoke(false);
    StepFrames(1);
    EXPECT_EQ(ended.count(), 2u) << "its subscription lives as long as the node";
}

TEST_F(ConversationNodesTest, AnOverloadPromptCompletesWhenTheFirstPlayerOverloads) {
    auto* overload = player.object->AddComponent<Actor_Overload>();
    player.actor->AddBehaviour(overload);
    ExpectThePromptCompletesOn(
        ConAct_TutorialPrompt::Ability::Overload,
        [&] {
            overload->overloadBeginEvent().Invoke();
            overload->overloadHitEvent().Invoke();
        },
        "beginning and mashing are not the overload", [&] { overload->overloadOverloadEvent().Invoke(); });
}

// The grapple tutorial completes when the first player's line latches on; the shot alone does not.
TEST_F(ConversationNodesTest, AGrapplePromptCompletesWhenTheFirstPlayersGrappleLatchesOn) {
    auto* grapple = player.object->AddComponent<Actor_Grapple>();
    player.actor->AddBehaviour(grapple);
    ExpectThePromptCompletesOn(
        ConAct_TutorialPrompt::Ability::Grapple, [&] { grapple->shootGrappleEvent().Invoke(nullptr); },
        "shooting is not latching", [&] { grapple->grappleLatchOnAndPullEvent().Invoke(); });
}

TEST_F(ConversationNodesTest, AGrindPromptCompletesWhenTheFirstPlayerLandsOnARail) {
    auto* grind = player.object->AddComponent<Actor_RailGrind>();
    player.actor->AddBehaviour(grind);
    ExpectThePromptCompletesOn(
        ConAct_TutorialPrompt::Ability::Grind, [&] { grind->grindEndedEvent().Invoke(nullptr); },
        "leaving a rail is not the lesson", [&] { grind->grindStartedEvent().Invoke(nullptr); });
}

TEST_F(ConversationNodesTest, ASuperSpeedPromptCompletesWhenTheFirstPlayerBeginsToCharge) {
    auto* superSpeed = player.object->AddComponent<Actor_SuperSpeed>();
    player.actor->AddBehaviour(superSpeed);
    ExpectThePromptCompletesOn(
        ConAct_TutorialPrompt::Ability::SuperSpeed, [&] { superSpeed->failSuperSpeedEvent().Invoke(); },
        "failing is not the lesson", [&] { superSpeed->beginChargeEvent().Invoke(); });
}

// A delivery whose one customer plays the baker, and conversations that hand their lines to
// the customer before the elder's line.
TEST_F(ConversationNodesTest, TheDeliveryCustomerSaysTheLinesOnlyWhileADeliveryRuns) {
    auto* baker = engine::Assets::Create<CharacterData>("Baker", "Mrs Crumb");
    auto* delivery = engine::GameObject::Create("Delivery")->AddComponent<Minigame_PizzaDelivery>();
    delivery->_routes.push_back(
        {engine::Assets::Create<PositionData>("Door", engine::Vector3(5, 0, 8), 90.0f), 60});
    // The prefab's builder runs when the delivery creates its customer, later than this statement,
    // so `baker` is captured by value.
    delivery->_npcPool.push_back(
        engine::Assets::Create<engine::Prefab>("Customer", [baker](engine::GameObject& root) {
            auto* actor = root.AddComponent<Actor>();
            auto* talk = root.AddComponent<Actor_Conversation>();
            talk->SetCharacterData(baker);
            actor->SetActorBehaviours({talk});
        }));
    // Runs one fresh conversation and returns the character named in the line's start event. The
    // line is written for Elder; the node before it may swap in the customer, so the answer shows
    // whether the swap took place.
    const auto speakerOfTheLine = [&] {
        Conversation* c = MakeConversation(Type::MissionQuip, false);
        auto* hand = AddNode<ConAct_InitializePizzaCustomer>(c);
        auto* speak = AddNode<ConAct_Speak>(c);
        speak->SetCharacters(elder, hero);
        speak->SetText("Your order!");
        hand->Connect(0, speak);
        EventRecorder said(speak->speakStartEvent());
        c->StartConversation(player.actor);
        StepFrames(3);
        EXPECT_EQ(speak->speakingActor(), npc.conversation) << "the actors found at the start are kept";
        // Reading last() is guarded because the line might not have begun; null then fails the
        // caller's comparison. The speaker is taken before the conversation is destroyed, which
        // keeps this run from reaching into the next call.
        CharacterData* speaker = said.count() == 1 ? std::get<0>(said.last()).Get() : nullptr;
        engine::Destroy(&c->gameObject());
        StepFrames(1);
        return speaker;
    };

    EXPECT_EQ(speakerOfTheLine(), elder) << "no minigame runs";
    // A minigame of another kind is running here, so checking that some minigame runs would not be
    // enough for the node.
    Minigames::StartMinigame(engine::GameObject::Create("Race")->AddComponent<Minigame>());
    EXPECT_EQ(speakerOfTheLine(), elder) << "another minigame runs";
    Minigames::StartMinigame(delivery);
    ASSERT_NE(delivery->currentNPC(), nullptr);
    EXPECT_EQ(speakerOfTheLine(), baker);
}

// ---- Branches ----------------------------------------------------------------------------------

struct StateCase {
    std::string name;
    bool given;
    Missions::MissionState state;
    bool anotherMainRuns;
    // Exit expected of the mission state node: 0 not given, 1 not started, 2 in progress, 3
    // complete, 4 while another main mission runs. The last two cases show that 4 wins over both
    // complete and not given.
    int32_t exit;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StateCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class MissionStateBranchTest : public ConversationNodesTest,
                               public ::testing::WithParamInterface<StateCase> {};

TEST_P(MissionStateBranchTest, TakesTheExitOfTheMissionsState) {
    const StateCase& c = GetParam();
    auto* mission = engine::Assets::Create<MissionData>("Mission", MissionType::Side);
    auto* other = engine::Assets::Create<MissionData>("Other", MissionType::Main);
    // This local list hides the fixture's `log` of messages for the rest of the test.
    std::vector<Missions::MissionLogEntry> log;
    if (c.given) log.push_back({mission, c.state, false});
    if (c.anotherMainRuns) log.push_back({other, Missions::MissionState::InProgress, false});
    Missions::ReplaceAllMissions(log);
    Conversation* conversation = MakeConversation(Type::CombatGrunt);
    auto* node = AddNode<ConAct_MissionState>(conversation);
    node->SetMission(mission);
    EXPECT_EQ(node->ExitIndex(), c.exit);

    auto* current = AddNode<ConAct_CurrentMission>(conversation);
    current->SetMissions({engine::Ref<MissionData>(other)});
    // Exit 2 belongs to the first listed mission, here `other`; 1 is for being in a mission off
    // the list, and 0 for none. So InProgress alone gives 1, Completed gives 0, and with `other`
    // running the result is 2 whatever the first mission's state.
    EXPECT_EQ(current->ExitIndex(),
              c.anotherMainRuns ? 2 : (c.given && c.state == Missions::MissionState::InProgress ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    States, MissionStateBranchTest,
    ::testing::Values(StateCase{"NotGiven", false, Missions::MissionState::NotStarted, false, 0},
                      StateCase{"NotStarted", true, Missions::MissionState::NotStarted, false, 1},
                      StateCase{"InProgress", true, Missions::MissionState::InProgress, false, 2},
                      StateCase{"Completed", true, Missions::MissionState::Complete, false, 3},
                      StateCase{"CompletedWhileAnotherRuns", true, Missions::MissionState::Complete, true, 4},
                      StateCase{"NotGivenWhileAnotherRuns", false, Missions::MissionState::NotStarted, true,
                                4}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConversationNodesTest, APassiveMissionDoesNotCountAsBeingInAMission) {
    auto* passive = engine::Assets::Create<MissionData>("Fishing", MissionType::Passive);
    Missions::ReplaceAllMissions({{passive, Missions::MissionState::InProgress, false}});
    Conversation* conversation = MakeConversation(Type::CombatGrunt);
    auto* current = AddNode<ConAct_CurrentMission>(conversation);
    current->SetMissions({engine::Ref<MissionData>(passive)});
    // Although the passive mission is in progress and on the list, this node answers as if no
    // mission ran. The state node asks about one given mission and still reports it as in
    // progress.
    EXPECT_EQ(current->ExitIndex(), 0);
    auto* state = AddNode<ConAct_MissionState>(conversation);
    state->SetMission(passive);
    EXPECT_EQ(state->ExitIndex(), ConAct_MissionState::InProgress);
    current->ValidateConnections();
    EXPECT_EQ(current->connections()[0].id, "[Not in a mission]");
    EXPECT_EQ(current->connections()[2].id, "Fishing");
}

TEST_F(ConversationNodesTest, AMissionStepBranchLeavesThroughTheRunningStepsExit) {
    auto* mission = engine::Assets::Create<MissionData>("Deliver");
    auto* find = engine::Assets::Create<MissionStepData>("FindCrate");
    auto* bring = engine::Assets::Create<MissionStepData>("BringCrate");
    mission->missionSteps = {engine::Ref<MissionStepData>(find), engine::Ref<MissionStepData>(bring)};
    Conversation* c = MakeConversation(Type::CombatGrunt);
    auto* node = AddNode<ConAct_MissionStep>(c);
    node->SetMission(mission);
    node->ValidateConnections();
    ASSERT_EQ(node->connections().size(), 2u);
    EXPECT_EQ(node->connections()[1].id, "BringCrate");
    // No exit has the index -1; it means that the run ends here. The same answer covers a mission
    // that is not given, one without an instance and a step missing from the list.
    EXPECT_EQ(node->ExitIndex(), -1) << "not given";

    Missions::ReplaceAllMissions({{mission, Missions::MissionState::NotStarted, false}});
    EXPECT_EQ(node->ExitIndex(), -1) << "given but not started: no instance";

    auto* instance = engine::GameObject::Create("DeliverInstance")->AddComponent<MissionInstance>();
    // The current step lives on the instance, so the log entry has to carry one for the node to
    // find an exit.
    Missions::ReplaceAllMissions({{mission, Missions::MissionState::InProgress, false, instance}});
    for (MissionStepData* step : {find, bring}) {
        instance->SetCurrentStep(step);
        EXPECT_EQ(node->ExitIndex(), step == find ? 0 : 1);
    }
    instance->SetCurrentStep(engine::Assets::Create<MissionStepData>("Elsewhere"));
    EXPECT_EQ(node->ExitIndex(), -1) << "a step off the list ends the run";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Logged();

    // Errors are provoked from here on, after the check that none were logged. An empty entry in
    // the list and an empty list give different messages, and in the second case no exits remain.
    mission->missionSteps.push_back({});
    node->ValidateConnections();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Deliver: \t ConAct Missing Mission Step: \t None"), 1)
        << Logged();
    mission->missionSteps.clear();
    node->ValidateConnections();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Deliver: \t ConAct Missing Mission Steps"), 1) << Logged();
    EXPECT_EQ(node->GetConnectionCount(), 0);
}

TEST_F(ConversationNodesTest, ARandomChoiceWithoutExitsEndsTheConversationWithAWarning) {
    Conversation* c = MakeConversation(Type::CombatGrunt);
    // The number of choices is left unset, so there is no exit to draw. The run must end and log a
    // warning that names the node, not pick an index out of an empty range.
    AddNode<ConAct_RandomChoice>(c, "Dice");
    EventRecorder ended(c->conversationEndedEvent());
    c->StartConversation(player.actor);
    StepFrames(2);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"Dice\""), 1);
}

}  // namespace
}  // namespace conversation_test
