/*
 * Drives the full-screen prompt from opening to closing. A game event carrying a title and a text
 * reaches the receiver, which opens the template held in the global references; a confirm press,
 * CloseUI(), the quit-to-menu event or destruction then ends it. Which prompt is open is static
 * state, read through currentUI() and uiOpen(), so the tests check it after each of these endings.
 * Time moves only when a test steps it, and Send() steps the one frame a prompt needs before its
 * texts and triggers can be read.
 */
#include "ui/hud/full_screen_prompt_ui.h"

#include <gtest/gtest.h>

#include "../ui_world.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/scene/prefab.h"
#include "engine/ui/label.h"
#include "foundation/flow/quitting.h"
#include "ui/hud/full_screen_prompt_receiver.h"

namespace {

using Corvo::Common::GameEvents::GameEventManager;

// The prompt template of the global references, with pause and unpause triggers, and a receiver that
// opens it from a game event.
class FullScreenPromptTest : public ui_test::UIWorld {
protected:
    FullScreenPromptTest() {
        pause = Event("PromptPause");
        unpause = Event("PromptUnpause");
        pauses = Count(pause);
        unpauses = Count(unpause);
        // The builder reads the pause and unpause members through this, so both events have to be
        // created above it.
        globals->fullScreenPromptUIPrefab =
            engine::Assets::Create<engine::Prefab>("FullScreenPrompt", [this](engine::GameObject& root) {
                FullScreenPromptUI::Layout layout;
                layout.pauseTrigger = GameEventTrigger(pause);
                layout.unpauseTrigger = GameEventTrigger(unpause);
                layout.uiAnimator = root.AddComponent<engine::Animator>();
                layout.titleText = root.AddComponent<engine::Label>();
                // The body label sits on a child because the tests tell the two labels apart by
                // place: GetComponent on the root must find the title, and GetChild(0) must lead
                // to the text.
                engine::GameObject* body = engine::GameObject::Create("Body");
                body->transform().SetParent(&root.transform(), false);
                layout.textText = body->AddComponent<engine::Label>();
                root.AddComponent<FullScreenPromptUI>()->SetLayout(layout);
            });
        player = MakePlayer("Jory");
        showPrompt = Event("ShowPrompt");
        engine::GameObject* receiverObject = engine::GameObject::Create("PromptReceiver");
        // The batch lasts until the constructor ends, so the receiver is added and given its event
        // within the same batch.
        engine::CreationBatch batch(world());
        receiverObject->AddComponent<FullScreenPromptReceiver>()->SetGameEvent(showPrompt);
    }

    void Send(const std::string& title, const std::string& text) {
        GameEventInfo payload;
        payload.PutString("Title", title);
        payload.PutString("Text", text);
        GameEventManager::Invoke(showPrompt, payload);
        StepFrames(1);  // the prompt starts
    }

    // The two counters are pointers to running counts, so a test dereferences them at the moment
    // of the check.
    GameEventData *pause = nullptr, *unpause = nullptr, *showPrompt = nullptr;
    const int *pauses = nullptr, *unpauses = nullptr;
    ui_test::Player player;
};

TEST_F(FullScreenPromptTest, APromptShowsItsTextsAndIgnoresConfirmForItsFirstThreeQuartersOfASecond) {
    Send("Controls", "Hold the stick to run");
    FullScreenPromptUI* prompt = FullScreenPromptUI::currentUI();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetComponent<engine::Label>()->text(), "Controls");
    EXPECT_EQ(
        prompt->gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::Label>()->text(),
        "Hold the stick to run");
    EXPECT_TRUE(prompt->GetComponent<engine::Animator>()->GetTrigger("Open"));
    EXPECT_EQ(*pauses, 1);

    StepRealSeconds(0.5f);
    Tap(player.menu->confirm);
    // The early press came at 0.5 s. This wait is longer than the half-second close animation, so
    // had that press started a close, the prompt would be gone by now instead of still open.
    StepRealSeconds(0.6f);
    EXPECT_TRUE(FullScreenPromptUI::uiOpen());

    // About 1.1 s after opening, past the 0.75 s in which confirm is ignored, so the same press
    // now closes it.
    Tap(player.menu->confirm);
    EXPECT_TRUE(prompt->GetComponent<engine::Animator>()->GetTrigger("Close"));
    StepRealSeconds(0.4f);
    EXPECT_TRUE(FullScreenPromptUI::uiOpen()) << "the close animation plays for half a second";
    // The close ends on a frame near 0.5 s, which stepping need not hit exactly. The loop allows
    // up to ten more frames, and the bound keeps a prompt that never closes from hanging the test.
    for (int frame = 0; frame < 10 && FullScreenPromptUI::uiOpen(); ++frame) StepFrames(1);
    EXPECT_FALSE(FullScreenPromptUI::uiOpen());
    EXPECT_EQ(FullScreenPromptUI::currentUI(), nullptr);
    EXPECT_EQ(*unpauses, 1);
    EXPECT_GT(player.input->characterInputDisabledFrames(), 0)
        << "the closing press does not act in the game";
}

TEST_F(FullScreenPromptTest, ASecondRequestWhileOneIsOpenIsDroppedAndOneAfterItOpens) {
    Send("First", "");
    FullScreenPromptUI* first = FullScreenPromptUI::currentUI();
    EXPECT_FALSE(FullScreenPromptUI::CanOpenUI());
    Send("Second", "");
    // The pointer and the title are both checked: the second request must neither replace the open
    // prompt nor write its texts into it.
    EXPECT_EQ(FullScreenPromptUI::currentUI(), first);
    EXPECT_EQ(first->GetComponent<engine::Label>()->text(), "First");

    FullScreenPromptUI::CloseUI();
    // One frame is enough before the next request here, unlike the half second waited out after a
    // confirm.
    StepFrames(1);
    Send("Third", "");
    ASSERT_NE(FullScreenPromptUI::currentUI(), nullptr);
    EXPECT_EQ(FullScreenPromptUI::currentUI()->GetComponent<engine::Label>()->text(), "Third");
}

TEST_F(FullScreenPromptTest, ReturningToTheMainMenuClosesIt) {
    Send("Prompt", "");
    Quitting::quitToMenuEvent().Invoke();
    StepFrames(1);
    EXPECT_FALSE(FullScreenPromptUI::uiOpen());
    EXPECT_EQ(FullScreenPromptUI::currentUI(), nullptr);
}

TEST_F(FullScreenPromptTest, APromptRemovedWithItsSceneDoesNotStayOpenForGood) {
    Send("Prompt", "");
    engine::DestroyImmediate(&FullScreenPromptUI::currentUI()->gameObject());  // as a scene unload does
    // No frame is stepped after the destruction, so the static state must already be clear at this
    // point; otherwise the next request would be dropped as a second one.
    EXPECT_FALSE(FullScreenPromptUI::uiOpen());
    Send("Next", "");
    EXPECT_NE(FullScreenPromptUI::currentUI(), nullptr);
}

TEST_F(FullScreenPromptTest, WithoutATemplateNothingOpensAndTheMissingTemplateIsLogged) {
    // The template is looked up when the request arrives, so clearing it after the fixture is
    // built still takes effect.
    globals->fullScreenPromptUIPrefab = nullptr;
    Send("Lost", "");
    EXPECT_FALSE(FullScreenPromptUI::uiOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no full-screen prompt template"));
}

}  // namespace
