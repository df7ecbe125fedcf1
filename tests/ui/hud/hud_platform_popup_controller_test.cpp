/*
 * Exercises platform popups through a host object that normally lives in the Master scene: where
 * the host ends up, which requests give a popup, and how it is answered or dismissed. LoadMaster
 * brings up the host with its actor and controller, Show raises a request, and Current gives the
 * popup that is up. One popup can be up at a time, so a test lets it play out before it asks for
 * another. Waits run in real seconds because a popup freezes game time: 0.3 s or 0.4 s gets past
 * the input delay, 0.6 s outlasts the closing.
 */
#include "ui/hud/hud_platform_popup_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "../platform_host_world.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/game_time.h"
#include "progression/platform/pc/platform_user_engagement_pc.h"
#include "progression/platform/platform.h"
#include "progression/platform/switch/platform_suspension_switch.h"
#include "support/event_recorder.h"
#include "ui/hud/hud.h"

namespace {

using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformSuspension_Switch;
using Corvo::Common::Platform::PlatformUserEngagement_PC;
using veyran::testing::EventRecorder;

class PlatformPopupTest : public ui_test::PlatformHostWorld {
protected:
    // The registry takes ownership through the unique_ptr. Setting it in the constructor puts the
    // suspension in place before any test body calls LoadMaster or reads Platform::suspension().
    PlatformPopupTest() { Platform::SetSuspension(std::make_unique<PlatformSuspension_Switch>()); }
};

// MainMenu is loaded first so that it is the active scene while Master comes in. A root left
// behind in MainMenu would be destroyed with it, taking the host and the controller along.
TEST_F(PlatformPopupTest, TheHostMovesIntoMasterUnderItsOwnRootWithItsActorAndOutlivesTheOtherScenes) {
    runtime->scenes().AddToCatalog("MainMenu", [](engine::Scene&) { engine::GameObject::Create("Title"); });
    runtime->scenes().LoadSceneImmediate("MainMenu", engine::LoadSceneMode::Single);
    LoadMaster();

    engine::Transform* root = host->transform().parent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject().name(), "Platform_Suspension");
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(root->gameObject().scene()->name(), "Master") << "made in the active scene, then moved";
    // Child order counts here: the host is child 0 and its actor child 1, with nothing else under
    // the root.
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(&root->GetChild(0)->gameObject(), &host->gameObject());
    ASSERT_NE(host->actor(), nullptr);
    EXPECT_EQ(&root->GetChild(1)->gameObject(), &host->actor()->gameObject());
    EXPECT_TRUE(host->actor()->initialized());
    EXPECT_EQ(HUD_PlatformPopupController::instance(), controller);

    // The unload is asynchronous, so two frames pass and the scene lookup must return null before
    // the survivors are checked. Showing a popup afterwards proves that the controller still works
    // and not merely that its pointer is set.
    runtime->scenes().UnloadSceneAsync("MainMenu");
    StepFrames(2);
    ASSERT_EQ(engine::Scenes::GetSceneByName("MainMenu"), nullptr);
    EXPECT_NE(HUD_PlatformPopupController::instance(), nullptr);
    Show(message);
    EXPECT_TRUE(HUD_PlatformPopupController::HasCurrentPopup());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// LoadMaster is left out, so the host is put together by hand with neither an actor template nor a
// Master scene to move into. Each lack is logged as one error and neither stops the host from
// getting its root.
TEST_F(PlatformPopupTest, AHostWithoutTemplateOrMasterSaysSoAndStillShowsPopupsThatNobodyAnswers) {
    {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("LooseHost");
        host = object->AddComponent<HUD_GlobalPlatform>();
        controller = object->AddComponent<HUD_PlatformPopupController>();
        controller->SetHud(host);
        controller->SetShowPopupEvent(showPopup);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no actor template is set"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the scene \"Master\" is not loaded"), 1);
    EXPECT_EQ(host->actor(), nullptr);
    EXPECT_EQ(host->transform().parent()->gameObject().name(), "Platform_Suspension");

    Show(message);
    ASSERT_TRUE(HUD_PlatformPopupController::HasCurrentPopup());
    // The popup's parent actor is the host's actor, which is null here, so no input can answer
    // this popup.
    EXPECT_EQ(Current()->GetComponent<HUD_Popup>()->parentActor(), nullptr);
}

// Unlike the player's popup controller, which passes a suspension on to its popup, this one leaves
// the popup interactive. A popup about a lost controller has to be answerable while the platform
// is suspended.
TEST_F(PlatformPopupTest, APlatformPopupBelongsToTheHostsActorAndStaysAnswerableThroughASuspension) {
    LoadMaster();
    EventRecorder<> active(HUD_PlatformPopupController::platformPopupActiveEvent());
    Show(message);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->transform().parent(), &popupParent->transform());
    HUD_Popup* popup = Current()->GetComponent<HUD_Popup>();
    EXPECT_EQ(popup->parentActor(), host->actor());
    EXPECT_EQ(HUD::currentPopup(), Current());
    EXPECT_EQ(active.count(), 1u);

    Platform::suspension()->ControllerDisconnected();
    EXPECT_TRUE(popup->canInteract());
    // Real time, because the popup has frozen game time. After 0.3 s the input delay is over, and
    // the 0.6 s after the tap covers the half second of closing.
    StepRealSeconds(0.3f);
    Tap(HostMenu().confirm);
    EXPECT_EQ(*oks, 1);
    StepRealSeconds(0.6f);
    EXPECT_FALSE(HUD_PlatformPopupController::HasCurrentPopup());
    EXPECT_FALSE(GameTime::TimeFrozen());

    // A question stops at any suspension it hears of: the controller passes on none.
    Show(question);
    // The active event fires once for each popup shown, so the second popup brings the count to 2.
    EXPECT_EQ(active.count(), 2u);
    Platform::suspension()->GameSuspended();
    StepRealSeconds(0.4f);
    Tap(HostMenu().back);
    EXPECT_EQ(*nos, 1);
}

// A dropped request leaves three things as they were: the current popup, the number of children
// under the popup parent, and the count of the active event.
TEST_F(PlatformPopupTest, ARequestWhileAPopupIsUpOrWithoutTemplateIsDroppedAndChangesNothing) {
    LoadMaster();
    EventRecorder<> active(HUD_PlatformPopupController::platformPopupActiveEvent());
    Show(message);
    engine::GameObject* first = Current();
    Show(question);
    EXPECT_EQ(Current(), first);
    EXPECT_EQ(popupParent->transform().childCount(), 1);

    GameEventTrigger(showPopup).Trigger(false);  // no "Prefab"
    EXPECT_EQ(Current(), first);
    EXPECT_EQ(active.count(), 1u);

    HUD_PlatformPopupController::DismissCurrentPopup();
    StepRealSeconds(0.6f);
    // The same request without a template is repeated with no popup up. The first time, the popup
    // already there was reason enough to drop it; now the absent "Prefab" is the sole reason.
    GameEventTrigger(showPopup).Trigger(false);
    EXPECT_FALSE(HUD_PlatformPopupController::HasCurrentPopup());
    EXPECT_EQ(popupParent->transform().childCount(), 0);
    EXPECT_EQ(active.count(), 1u);
}

// Dismissing stands in for the player's confirmation and skips the input delay, but it cannot
// answer twice. The count goes to 1 with the first message and to 2 with the second, however often
// dismiss is called.
TEST_F(PlatformPopupTest, DismissingConfirmsAMessageOnceEvenDuringItsDelayOrAfterItsAnswer) {
    HUD_PlatformPopupController::DismissCurrentPopup();  // no host yet: nothing
    LoadMaster();
    HUD_PlatformPopupController::DismissCurrentPopup();  // no popup: nothing
    EXPECT_EQ(*oks, 0);

    Show(message);
    HUD_PlatformPopupController::DismissCurrentPopup();  // inside its input delay
    EXPECT_EQ(*oks, 1);
    HUD_PlatformPopupController::DismissCurrentPopup();  // it is playing out: not answered again
    EXPECT_EQ(*oks, 1);
    // The first message must be gone before the second Show, or that request would be dropped and
    // the count would stay at 1.
    StepRealSeconds(0.6f);
    EXPECT_FALSE(HUD_PlatformPopupController::HasCurrentPopup());

    Show(message);
    StepRealSeconds(0.3f);
    Tap(HostMenu().confirm);
    HUD_PlatformPopupController::DismissCurrentPopup();  // the player answered first
    EXPECT_EQ(*oks, 2);
}

// A question dismissed without the player's choice counts as declined, so whatever waits on yes
// does not go ahead.
TEST_F(PlatformPopupTest, DismissingAQuestionAnswersNo) {
    LoadMaster();
    Show(question);
    StepRealSeconds(0.4f);
    HUD_PlatformPopupController::DismissCurrentPopup();
    EXPECT_EQ(*nos, 1);
    EXPECT_EQ(*yeses, 0);
    StepRealSeconds(0.6f);
    EXPECT_FALSE(HUD_PlatformPopupController::HasCurrentPopup());
}

TEST_F(PlatformPopupTest, TheDeveloperButtonsSuspendResumeAndAskForTheUserChangedPopup) {
    Platform::SetUserEngagement(std::make_unique<PlatformUserEngagement_PC>());
    // The two triggers carry different templates, so the component found on the popup tells which
    // request was raised: the message for a suspension, the question for a changed user.
    globals->controllerDisconnectPopupTrigger = PopupTrigger(message);
    globals->userChangedAccountsTrigger = PopupTrigger(question);
    LoadMaster();

    host->Test_Suspend();
    EXPECT_TRUE(Platform::suspension()->isSuspended());
    ASSERT_TRUE(HUD_PlatformPopupController::HasCurrentPopup());
    EXPECT_NE(Current()->GetComponent<HUD_Popup>(), nullptr);
    host->Test_Resume();
    EXPECT_FALSE(Platform::suspension()->isSuspended());

    // The suspend popup is dismissed and played out first, since a request made while it is still
    // up would be dropped.
    HUD_PlatformPopupController::DismissCurrentPopup();
    StepRealSeconds(0.6f);
    host->Test_Userchanged();
    ASSERT_TRUE(HUD_PlatformPopupController::HasCurrentPopup());
    EXPECT_NE(Current()->GetComponent<HUD_ChoicePopup>(), nullptr);

    // With an empty registry the buttons do nothing.
    Platform::SetSuspension(nullptr);
    // Both registry entries are null from here on. The three calls have to return without using
    // them.
    Platform::SetUserEngagement(nullptr);
    host->Test_Suspend();
    host->Test_Resume();
    host->Test_Userchanged();
}

}  // namespace
