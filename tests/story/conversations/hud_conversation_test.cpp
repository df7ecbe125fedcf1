/*
 * Checks what the dialogue box shows, plays and highlights while real conversations run through
 * it. The fixture builds the widget from separate parts and keeps pointers to them, so a test
 * starts a conversation, steps frames or taps menu buttons, and then reads the parts directly.
 * Stepping matters throughout: the box is compared after the frame in which it has had a chance to
 * read the running node.
 */
#include "story/conversations/hud_conversation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "hud_world.h"
#include "story/conversations/con_act_choice.h"
#include "story/conversations/con_act_speak.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace conversation_test {
namespace {

using veyran::testing::PrintTo;

constexpr const char* kVoice = "event:/VO/Elder_Greeting";
constexpr const char* kOpen = "event:/UI/DialogueOpen";
constexpr const char* kLineEnd = "event:/UI/DialogueNext";

// The dialogue box with three answer slots, its sounds, and the player's HUD around it.
class HUDConversationTest : public HUDWorld {
protected:
    // The sound catalogue is loaded before the emitters get their event paths. The layout is
    // filled completely before SetLayout, and StartHUD comes last, when the widget already has its
    // parts.
    HUDConversationTest() {
        engine::Audio::LoadCatalog({.events = {{.path = kVoice, .lengthMs = 1000},
                                               {.path = kOpen, .lengthMs = 200},
                                               {.path = kLineEnd, .lengthMs = 200}}});
        box = AddWidget<HUD_Conversation>("Conversation");
        HUD_Conversation::Layout layout;
        layout.speakObject = speakBox = Part("Dialogue box");
        layout.speakerObject = namePlate = Part("Name plate");
        layout.nameText = name = namePlate->AddComponent<engine::RichTextLabel>();
        layout.speakText = speak = speakBox->AddComponent<engine::RichTextLabel>();
        layout.cutsceneSpeakObject = subtitleBox = Part("Subtitle box");
        layout.cutsceneSpeakText = subtitle = subtitleBox->AddComponent<engine::RichTextLabel>();
        // Slot i's object, text and image are pushed together, so the three lists share one index.
        // Three slots is also the limit that the test with four answers goes past.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slot = Part("Answer " + std::to_string(i));
            slots.push_back(slot);
            layout.choiceObjects.push_back(slot);
            layout.choiceTexts.push_back(slot->AddComponent<engine::RichTextLabel>());
            layout.choiceImages.push_back(slot->AddComponent<engine::Image>());
        }
        layout.nextButton = nextButton = Part("Next");
        layout.conversationStartSound = Part("Open sound")->AddComponent<engine::AudioEmitter>();
        layout.conversationStartSound->eventPath = kOpen;
        layout.speakEndSound = Part("Line end sound")->AddComponent<engine::AudioEmitter>();
        layout.speakEndSound->eventPath = kLineEnd;
        box->SetLayout(layout);
        answerTexts = layout.choiceTexts;
        answerImages = layout.choiceImages;
        StartHUD();
    }

    // A null `speaker` is allowed and makes a line without a character, which the typewriter test
    // uses to see the name plate hidden.
    ConAct_Speak* Line(Conversation* c, CharacterData* speaker, const std::string& text) {
        auto* line = AddNode<ConAct_Speak>(c, "Line");
        line->SetCharacters(speaker, hero);
        line->SetText(text);
        return line;
    }
    // The texts must be set before ValidateConnections, which here runs on the finished answer
    // list; tests connect exits by answer index afterwards.
    ConAct_Choice* Choice(Conversation* c, std::vector<std::string> answers) {
        auto* choice = AddNode<ConAct_Choice>(c, "Question");
        choice->SetCharacters(elder, hero);
        choice->SetText("Well?");
        choice->SetChoiceList(std::move(answers));
        choice->ValidateConnections();
        return choice;
    }
    // Reads each slot's own active flag, so a slot counts as shown even if a parent were inactive.
    std::vector<bool> SlotsShown() const {
        std::vector<bool> shown;
        for (const engine::GameObject* slot : slots) shown.push_back(slot->activeSelf());
        return shown;
    }
    // Gives -1 when no slot has the highlight colour. If several had it, the last would win, so a
    // caller that needs the others plain has to check them itself.
    int Highlighted() const {
        int found = -1;
        for (size_t i = 0; i < answerImages.size(); ++i)
            if (answerImages[i]->color() == HUD_Conversation::kChoiceHighlight) found = static_cast<int>(i);
        return found;
    }

    HUD_Conversation* box = nullptr;
    engine::GameObject *speakBox = nullptr, *namePlate = nullptr, *subtitleBox = nullptr,
                       *nextButton = nullptr;
    engine::RichTextLabel *name = nullptr, *speak = nullptr, *subtitle = nullptr;
    std::vector<engine::GameObject*> slots;
    std::vector<engine::RichTextLabel*> answerTexts;
    std::vector<engine::Image*> answerImages;
};

TEST_F(HUDConversationTest, EveryBoxIsHiddenUntilALineStarts) {
    for (const engine::GameObject* part : {speakBox, namePlate, subtitleBox, slots[0], slots[1], slots[2]})
        EXPECT_FALSE(part->activeSelf()) << part->name();
}

// Follows two chained lines through lead-in, typing, completion, hand-over and closing. The 40
// equal letters make the visible count easy to compare with the node's ratio.
TEST_F(HUDConversationTest, TheTypewriterRevealsTheLineAndRestartsForTheNextOneWithoutClosingTheBox) {
    Conversation* c = MakeConversation(Type::MissionDialogue, false);
    ConAct_Speak* first = Line(c, elder, std::string(40, 'a'));
    ConAct_Speak* second = Line(c, nullptr, "A voice from nowhere");
    Chain({first, second});
    c->StartConversation(player.actor);
    EXPECT_EQ(engine::Audio::InstancesOf(kOpen).size(), 1u);
    EXPECT_TRUE(speakBox->activeSelf());
    EXPECT_FALSE(subtitleBox->activeSelf());
    EXPECT_TRUE(namePlate->activeSelf());
    EXPECT_EQ(name->text(), "Elder Rowan");
    EXPECT_EQ(speak->text(), std::string(40, 'a'));
    EXPECT_EQ(speak->maxVisibleCharacters(), 0);
    EXPECT_FALSE(nextButton->activeSelf()) << "the next button waits for the lead-in";

    StepSeconds(0.5f);  // typing for about a quarter second at 30 a second
    // A quarter second at 30 characters a second is about 7 of the 40, so the count has to lie
    // strictly between the two ends.
    const int typed = speak->maxVisibleCharacters();
    EXPECT_GT(typed, 0);
    EXPECT_LT(typed, 40);
    // The box reads the node as the frame's widgets update, before the node types on.
    const float ratio = first->currentVisibleCharactersRatio();
    StepFrames(1);
    // Uses the ratio sampled before the step, since the box updates ahead of the node. Halves go
    // to the even neighbour: a ratio of 0.3125 gives 12.5 and so 12 characters.
    EXPECT_EQ(speak->maxVisibleCharacters(), static_cast<int>(engine::math::RoundHalfToEven(ratio * 40)));
    EXPECT_TRUE(nextButton->activeSelf());

    Tap(player.menu->confirm);  // completes the typing
    StepFrames(1);
    EXPECT_EQ(speak->maxVisibleCharacters(), 40);
    Tap(player.menu->confirm);  // ends the line: the next one follows at once
    // The box has to stay open in each single frame of the hand-over; looking only at the end
    // would miss a brief flicker.
    for (int frame = 0; frame < 3; ++frame) {
        StepFrames(1);
        EXPECT_TRUE(speakBox->activeSelf()) << "frame " << frame << " between the lines";
    }
    EXPECT_EQ(engine::Audio::InstancesOf(kLineEnd).size(), 1u);
    EXPECT_EQ(speak->text(), "A voice from nowhere");
    // The second line has 20 characters, so fewer than 20 visible means that it is still being
    // typed and did not inherit the finished count of the first.
    EXPECT_LT(speak->maxVisibleCharacters(), 20) << "typed from the start again";
    EXPECT_FALSE(namePlate->activeSelf()) << "a line without a character has no name";
    EXPECT_EQ(name->text(), "");

    // The recorder is attached before the presses, so the end of the line cannot slip by
    // unnoticed. One tap completes the typing and the press after it ends the line.
    veyran::testing::EventRecorder ended(second->speakEndEvent());
    StepSeconds(0.3f);
    Tap(player.menu->confirm);
    // The button is held by hand while frames go by one at a time, so the loop leaves as soon as
    // the end event is seen and the count below starts from there. The frame limit keeps a line
    // that never ends from hanging the test.
    player.menu->confirm.UpdateButton(true);
    while (ended.count() == 0 && Frame() < 1000) StepFrames(1);
    player.menu->confirm.UpdateButton(false);
    int shownFrames = 0;
    // The step that hides the box is counted too, hence the `+ 1` in the expectation: the box is
    // still visible after kFramesAfterLine steps and gone after the next. The cap of 20 turns a
    // box that never closes into a failure.
    while (speakBox->activeSelf() && shownFrames < 20) {
        StepFrames(1);
        ++shownFrames;
    }
    EXPECT_EQ(shownFrames, HUD_Conversation::kFramesAfterLine + 1)
        << "the box waits a few frames for a next line";
    EXPECT_FALSE(player.conversation->conversing());
}

// One conversation type and where its line should appear. The name becomes part of the generated
// test's name.
struct TypeCase {
    std::string name;
    Type type;
    bool subtitled;  // the line shows in the subtitle box with the next button
};

class HUDConversationTypes : public HUDConversationTest, public ::testing::WithParamInterface<TypeCase> {};

// None of these types may use the main dialogue box. The subtitled ones put the text in the
// subtitle box, while the others leave both texts empty although the node runs and its voice
// sounds.
TEST_P(HUDConversationTypes, ALineShowsInTheBoxOfItsConversationsType) {
    const TypeCase& t = GetParam();
    Conversation* c = MakeConversation(t.type, false);
    ConAct_Speak* line = Line(c, elder, "Over here!");
    line->SetVoiceOverEvent(kVoice);
    c->StartConversation(player.actor);
    StepFrames(2);  // the lighter types start a frame later
    ASSERT_TRUE(line->actionRunning());
    EXPECT_EQ(engine::Audio::SoundingCount(kVoice), 1) << "the voice plays whatever the box shows";
    EXPECT_FALSE(speakBox->activeSelf());
    EXPECT_EQ(subtitleBox->activeSelf(), t.subtitled);
    if (t.subtitled) {
        EXPECT_TRUE(nextButton->activeSelf());
    }
    EXPECT_EQ(subtitle->text(), t.subtitled ? "Over here!" : "");
    EXPECT_EQ(speak->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Types, HUDConversationTypes,
                         ::testing::Values(TypeCase{"Cutscene", Type::Cutscene, true},
                                           TypeCase{"Quip", Type::MissionQuip, true},
                                           TypeCase{"Tutorial", Type::Tutorial, false},
                                           TypeCase{"Grunt", Type::CombatGrunt, false}),
                         veyran::testing::CaseName());

// The cursor starts on answer 0, two taps down take it to 2 and one up brings it back to 1, which
// is then confirmed.
TEST_F(HUDConversationTest, TheAnswerUnderTheCursorIsHighlightedAndTheSlotsCloseWithTheChoice) {
    Conversation* c = MakeConversation(Type::MissionDialogue, false);
    ConAct_Choice* choice = Choice(c, {"Yes", "No", "Maybe"});
    auto* after = AddNode<HoldNode>(c, "After");
    // All three exits lead to the same node, so the conversation goes on whichever answer is
    // taken.
    for (int32_t exit = 0; exit < 3; ++exit) choice->Connect(exit, after);
    c->StartConversation(player.actor);
    StepFrames(2);
    EXPECT_EQ(SlotsShown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(answerTexts[1]->text(), "No");
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_EQ(answerImages[1]->color(), HUD_Conversation::kChoiceNormal);
    Tap(player.menu->moveDown);
    Tap(player.menu->moveDown);
    StepFrames(1);
    EXPECT_EQ(Highlighted(), 2);
    Tap(player.menu->moveUp);  // and back
    StepFrames(1);
    EXPECT_EQ(Highlighted(), 1);
    Tap(player.menu->confirm);
    StepFrames(2);
    // These checks establish that the conversation is still running on the next node and still
    // belongs to this box. The hidden slots below are therefore due to the choice ending, not to
    // the conversation closing.
    ASSERT_TRUE(after->actionRunning());
    ASSERT_EQ(c->currentConversationAction(), after);
    StepFrames(1);
    ASSERT_EQ(c->currentConversationAction(), after);
    ASSERT_EQ(box->currentConversation(), c);
    EXPECT_EQ(SlotsShown(), (std::vector<bool>{false, false, false}));
}

// With four answers and three slots the choice itself keeps all four; only the display is cut
// short.
TEST_F(HUDConversationTest, AnswersBeyondTheSlotsAreLeftOffWithOneError) {
    Conversation* c = MakeConversation(Type::MissionDialogue, false);
    ConAct_Choice* choice = Choice(c, {"North", "East", "South", "West"});
    c->StartConversation(player.actor);
    StepFrames(2);
    EXPECT_EQ(SlotsShown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(answerTexts[2]->text(), "South");
    // Moving up from index 0 lands on index 3. No slot stands for it, so nothing is highlighted.
    // The extra frames also show that the error is logged once, not once a frame.
    Tap(player.menu->moveUp);  // wraps to the fourth answer, which has no slot
    StepFrames(3);
    ASSERT_EQ(choice->currentChoiceIndex(), 3);
    EXPECT_EQ(Highlighted(), -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Question\" has 4 answers but the dialogue box has 3"), 1)
        << Logged();
}

}  // namespace
}  // namespace conversation_test
