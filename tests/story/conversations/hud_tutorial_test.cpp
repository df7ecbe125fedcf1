/*
 * Checks the tutorial window through its life: opening with a prompt's text and icons, reacting to
 * presses and language changes, and closing by timer, by cancellation or because another
 * conversation begins. The fixture builds the window from parts and localised texts, and tests
 * drive it by starting tutorial conversations and tapping character buttons. The window object
 * being active and the widget's `windowActive` are separate states, since the end text stays on
 * screen after the prompt is over.
 */
#include "story/conversations/hud_tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "foundation/localisation/lingva.h"
#include "foundation/utility/animation_curves.h"
#include "hud_world.h"
#include "story/conversations/con_act_tutorial_prompt.h"
#include "support/printers.h"

namespace conversation_test {
namespace {

using B = ConAct_TutorialPrompt::ButtonPress;
using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;
using veyran::testing::PrintTo;

// The tutorial window with three icon slots and the table of two buttons.
class HUDTutorialTest : public HUDWorld {
protected:
    // The curves and text assets exist before the widget is added, and the layout is complete
    // before SetLayout and StartHUD. Only Jump and AttackLight get an icon string, which leaves
    // other buttons, such as Dodge, for the unlisted case. The end text has no French line, while
    // the body has one.
    HUDTutorialTest() {
        engine::Assets::Create<Corvo::Common::Utility::AnimationCurves>("AnimationCurves");
        goodJob = engine::Assets::Create<LingvaData>(
            "GoodJob", std::vector<Corvo::Lingva::LingvaLine>{{LingvaLanguage::English, "Good job!"},
                                                              {LingvaLanguage::Arabic, "Ahsant!"}});
        body = engine::Assets::Create<LingvaData>(
            "JumpBody", std::vector<Corvo::Lingva::LingvaLine>{{LingvaLanguage::English, "Jump, then swing"},
                                                               {LingvaLanguage::French, "Saute, puis frappe"},
                                                               {LingvaLanguage::Arabic, "Qfiz"}});
        tutorial = AddWidget<HUD_Tutorial>("Tutorial");
        HUD_Tutorial::Layout layout;
        layout.window = window = Part("Window");
        layout.bodyText = bodyText = window->AddComponent<engine::RichTextLabel>();
        layout.buttonsRoot = row = Part("Icons");
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slot = Part("Icon " + std::to_string(i));
            auto* icon = slot->AddComponent<InputIconAssigner>();
            icon->SetImage(slot->AddComponent<engine::Image>());
            icons.push_back(icon);
        }
        layout.buttonPrompts = icons;
        layout.buttonStrings = {{B::Jump, "Character.Jump"}, {B::AttackLight, "Character.AttackLight"}};
        layout.goodJobData = goodJob;
        tutorial->SetLayout(layout);
        StartHUD();
    }

    // Passes null as the first text, so only the body is set. The prompt is returned for tests
    // that go on to change it before starting the conversation.
    ConAct_TutorialPrompt* Prompt(Conversation* c, std::vector<B> buttons) {
        auto* prompt = AddNode<ConAct_TutorialPrompt>(c, "Prompt");
        prompt->SetTexts(nullptr, body);
        prompt->SetButtonPresses(std::move(buttons));
        return prompt;
    }
    // Gives one entry per slot in slot order. A hidden slot gives "-" and a visible slot without
    // an icon gives an empty string, so the two cases stay distinct.
    std::vector<std::string> ShownIcons() const {
        std::vector<std::string> shown;
        for (const InputIconAssigner* icon : icons)
            shown.push_back(icon->gameObject().activeSelf() ? icon->iconID() : "-");
        return shown;
    }

    LingvaData *goodJob = nullptr, *body = nullptr;
    HUD_Tutorial* tutorial = nullptr;
    engine::GameObject *window = nullptr, *row = nullptr;
    engine::RichTextLabel* bodyText = nullptr;
    std::vector<InputIconAssigner*> icons;
};

struct OrderCase {
    std::string name;
    LingvaLanguage language;
    std::vector<std::string> icons;  // slot by slot, "-" for a hidden slot
};

class HUDTutorialOrder : public HUDTutorialTest, public ::testing::WithParamInterface<OrderCase> {};

// The language is set before the conversation starts, because the order is checked as the prompt
// opens. Comparing the body with GetLine lets one expectation serve both languages.
TEST_P(HUDTutorialOrder, APromptOpensTheWindowWithItsButtonsInReadingOrder) {
    Lingva::SetLanguage(GetParam().language);
    Conversation* c = MakeConversation(Type::Tutorial);
    Prompt(c, {B::Jump, B::AttackLight});
    c->StartConversation(player.actor);
    StepFrames(2);
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(row->activeSelf());
    EXPECT_TRUE(tutorial->windowActive());
    EXPECT_EQ(bodyText->text(), body->GetLine());
    EXPECT_EQ(ShownIcons(), GetParam().icons);
}

// Arabic reverses the two used icons but not the row as a whole: the unused third slot stays
// hidden at the end in both cases.
INSTANTIATE_TEST_SUITE_P(
    Languages, HUDTutorialOrder,
    ::testing::Values(
        OrderCase{"English", LingvaLanguage::English, {"Character.Jump", "Character.AttackLight", "-"}},
        OrderCase{"Arabic", LingvaLanguage::Arabic, {"Character.AttackLight", "Character.Jump", "-"}}),
    veyran::testing::CaseName());

// Completing the prompt swaps the body for the end text and hides the icons at once, while the
// window object stays up until the timer runs out.
TEST_F(HUDTutorialTest, ACompletedPromptShowsTheGoodJobTextForTwoSecondsThenCloses) {
    Conversation* c = MakeConversation(Type::Tutorial);
    ConAct_TutorialPrompt* prompt = Prompt(c, {B::Jump});
    prompt->SetQuickProgress(true);
    c->StartConversation(player.actor);
    StepFrames(2);
    const engine::Ref<ConAct_TutorialPrompt> held(prompt);  // the finished conversation takes its nodes
    Tap(player.character->jump);
    StepFrames(1);
    // The reference gives null once the node is gone, so completion is checked only if the node
    // still exists after the step.
    if (const ConAct_TutorialPrompt* live = held.Get()) {
        EXPECT_TRUE(live->complete());
    }
    EXPECT_EQ(bodyText->text(), "Good job!");
    EXPECT_FALSE(row->activeSelf());
    EXPECT_FALSE(tutorial->windowActive());
    // The body has a French line, so a window that still followed language changes would show it
    // here instead of the end text.
    Lingva::SetLanguage(LingvaLanguage::French);
    EXPECT_EQ(bodyText->text(), "Good job!") << "a language change while closing leaves the end text";
    // 1.9 seconds stay short of the two-second limit, and 0.2 more bring the total to 2.1, just
    // past it.
    StepSeconds(1.9f);
    EXPECT_TRUE(window->activeSelf()) << "still showing the end text";
    StepSeconds(0.2f);
    EXPECT_FALSE(window->activeSelf());
}

// The window is first brought into its closing phase, so what is tested is the quip cutting the
// two seconds short. The timer must be back at zero as well, leaving no countdown behind.
TEST_F(HUDTutorialTest, AnotherKindOfConversationClosesTheWindowAtOnce) {
    Conversation* c = MakeConversation(Type::Tutorial);
    ConAct_TutorialPrompt* prompt = Prompt(c, {B::Jump});
    prompt->SetQuickProgress(true);
    c->StartConversation(player.actor);
    StepFrames(2);
    Tap(player.character->jump);
    StepFrames(2);
    ASSERT_TRUE(window->activeSelf()) << "showing the end text";
    MakeConversation(Type::MissionQuip)->StartConversation(player.actor);
    StepFrames(2);  // a quip starts a frame later
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(tutorial->closeTimer(), 0.0f);
}

// The second pass uses a different button, so a first icon left over from the first pass would be
// noticed.
TEST_F(HUDTutorialTest, AStoppedPromptIsCancelledAndTheNextOneOpensTheWindowAgain) {
    for (int time = 0; time < 2; ++time) {
        Conversation* c = MakeConversation(Type::Tutorial);
        Prompt(c, {time == 0 ? B::AttackLight : B::Jump});
        c->StartConversation(player.actor);
        StepFrames(2);
        ASSERT_TRUE(window->activeSelf()) << "time " << time;
        EXPECT_EQ(ShownIcons()[0], time == 0 ? "Character.AttackLight" : "Character.Jump");
        c->StopConversation();
        StepFrames(2);  // the prompt is cancelled as it goes at the end of the frame
        EXPECT_FALSE(window->activeSelf()) << "time " << time;
    }
}

// A button list and what the icon row should make of it. `firstIcon` is compared only when the row
// is shown.
struct NoIconCase {
    std::string name;
    std::vector<B> buttons;
    bool rowShown;
    std::string firstIcon;  // the first slot's id, "-" when hidden
};

class HUDTutorialNoIcons : public HUDTutorialTest, public ::testing::WithParamInterface<NoIconCase> {};

// The window and its body text must appear whatever happens to the icons. The expected English
// text relies on English being the current language.
TEST_P(HUDTutorialNoIcons, APromptWithoutListedButtonsShowsNoIconRowOrAnEmptyIcon) {
    const NoIconCase& t = GetParam();
    Conversation* c = MakeConversation(Type::Tutorial);
    Prompt(c, t.buttons);
    c->StartConversation(player.actor);
    StepFrames(2);
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(bodyText->text(), "Jump, then swing");
    EXPECT_EQ(row->activeSelf(), t.rowShown);
    if (t.rowShown) {
        EXPECT_EQ(ShownIcons(), (std::vector<std::string>{t.firstIcon, "-", "-"}));
    }
}

// An empty list and a list that begins with None both hide the row, even though Jump follows the
// None. Dodge has no entry in the layout's table, so its slot is shown with an empty id.
INSTANTIATE_TEST_SUITE_P(Buttons, HUDTutorialNoIcons,
                         ::testing::Values(NoIconCase{"Empty", {}, false, "-"},
                                           NoIconCase{"NoneFirst", {B::None, B::Jump}, false, "-"},
                                           NoIconCase{"Unlisted", {B::Dodge}, true, ""}),
                         veyran::testing::CaseName());

// Measures the scale on the icon's image object, once near the middle of the bounce and once after
// its end, with the second icon as the control.
TEST_F(HUDTutorialTest, APressBouncesItsIconAndTheIconSettlesBack) {
    Conversation* c = MakeConversation(Type::Tutorial);
    Prompt(c, {B::Jump, B::AttackLight});
    c->StartConversation(player.actor);
    StepFrames(2);
    engine::GameObject& first = icons[0]->image()->gameObject();
    Tap(player.character->jump);
    // At speed 6 a pass takes 1/6 second, so 1/12 lands halfway, where the scale is well above 1.
    // Another 0.15 brings the total to about 0.23 seconds, past the end, and the scale must be
    // exactly back.
    StepSeconds(1.0f / 12);  // half a pass at speed 6
    EXPECT_GT(first.transform().localScale().x, 1.3f);
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(first.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(icons[1]->image()->gameObject().transform().localScale().x, 1.0f)
        << "only the pressed one";
    // There are three slots, so index 7 is out of range; the call only has to return without
    // trouble.
    tutorial->PressEvent(7);  // past the slots: nothing to bounce
}

// While the prompt is still open the body follows the language without a further frame step,
// unlike the end text of a closing window.
TEST_F(HUDTutorialTest, ALanguageChangeRewritesTheShownBody) {
    Conversation* c = MakeConversation(Type::Tutorial);
    Prompt(c, {B::Jump});
    c->StartConversation(player.actor);
    StepFrames(2);
    Lingva::SetLanguage(LingvaLanguage::French);
    EXPECT_EQ(bodyText->text(), "Saute, puis frappe");
}

}  // namespace
}  // namespace conversation_test
