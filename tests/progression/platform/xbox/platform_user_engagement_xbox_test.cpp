#include "progression/platform/xbox/platform_user_engagement_xbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/targets/xbox_users.h"
#include "foundation/flow/game_time.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/platform/platform.h"
#include "progression/platform/switch/platform_suspension_switch.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/platform_host_world.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformSuspension_Switch;
using Corvo::Common::Platform::PlatformUserEngagement_Xbox;
using engine::XboxUser;
using ::testing::ElementsAre;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

const XboxUser kAda{11, "Ada"};
const XboxUser kBram{22, "Bram"};
const XboxUser kGuest{33, "<null>"};

// The global references' user popups, logged by name as they are asked for, and
// the console's users Ada and Bram signed in (the guest too), with the feature made after them.
class XboxUserEngagementTest : public veyran::testing::RuntimeTest {
protected:
    XboxUserEngagementTest() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->userChangedAccountsTrigger = Popup("UserChanged");
        globals->noUserSignedInPopupTrigger = Popup("NoUser");
        globals->platformUserSignedIn = engine::Assets::Create<GameEventData>("PlatformUserSignedIn");
        for (const XboxUser& user : {kAda, kBram, kGuest}) engine::XboxUsers::SignIn(user);
        xbox.emplace();
    }

    GameEventTrigger Popup(const std::string& name) {
        auto* event = engine::Assets::Create<GameEventData>(name);
        GameEventManager::AddListener(event, [this, name](const GameEventInfo&) { popups.push_back(name); });
        return GameEventTrigger(event);
    }

    using Engagement = PlatformUserEngagement_Xbox;
    GlobalReferences* globals = nullptr;
    std::vector<std::string> popups;
    std::optional<PlatformUserEngagement_Xbox> xbox;
};

TEST_F(XboxUserEngagementTest, IsReadyAtOnceWithItsNewUserTriggerBuiltButNotFired) {
    EXPECT_TRUE(xbox->initialized());
    const GameEventTrigger& trigger = xbox->newUserGameEventTrigger();
    EXPECT_EQ(trigger.gameEventData.Get(), globals->platformUserSignedIn.Get());
    ASSERT_EQ(trigger.strings.size(), 1u);
    EXPECT_EQ(trigger.strings[0].id, "Id");
    EXPECT_EQ(trigger.strings[0].value, "");
    EXPECT_FALSE(Engagement::currentUser().has_value());
}

TEST_F(XboxUserEngagementTest, ASignInOfAnotherUserMakesItCurrentAndAsksForThePopupHalfASecondLater) {
    EventRecorder<XboxUser> changed(Engagement::currentUserChangedEvent());
    xbox->SignInComplete(0, kAda.id);
    EXPECT_EQ(Engagement::currentUser(), kAda);
    EXPECT_THAT(changed.all(), ElementsAre(kAda));

    StepSeconds(0.4f);
    EXPECT_TRUE(popups.empty());
    StepSeconds(0.2f);
    EXPECT_THAT(popups, ElementsAre("UserChanged"));

    // The same user again: no event, no popup.
    xbox->SignInComplete(0, kAda.id);
    StepSeconds(1);
    EXPECT_EQ(changed.count(), 1u);
    EXPECT_EQ(popups.size(), 1u);

    // A second, different user: changed again.
    xbox->SignInComplete(0, kBram.id);
    StepSeconds(1);
    EXPECT_EQ(Engagement::currentUser(), kBram);
    EXPECT_EQ(changed.count(), 2u);
    EXPECT_EQ(popups.size(), 2u);
}

TEST_F(XboxUserEngagementTest, NobodySignedInForgetsTheUserAndASignInClearsThatASecondLater) {
    xbox->SignInComplete(0, kAda.id);
    EventRecorder<> nobody(Engagement::noUserSignedIn());
    StepSeconds(1.1f);  // past the sign-in's own clearing of "signed out"
    popups.clear();

    xbox->UserSignedOut(kBram.id);  // not the current user
    EXPECT_EQ(nobody.count(), 0u);

    xbox->UserSignedOut(kAda.id);
    EXPECT_EQ(nobody.count(), 1u);
    EXPECT_FALSE(Engagement::currentUser().has_value());
    EXPECT_TRUE(Engagement::userSignedOut());
    StepSeconds(0.6f);
    EXPECT_THAT(popups, ElementsAre("NoUser"));

    // A completion naming nobody while nobody is current asks again.
    xbox->SignInComplete(0, 0);
    EXPECT_EQ(nobody.count(), 2u);

    // The same user signs back in: current again, "signed out" holds for one more game second.
    xbox->SignInComplete(0, kAda.id);
    EXPECT_EQ(Engagement::currentUser(), kAda);
    StepSeconds(0.9f);
    EXPECT_TRUE(Engagement::userSignedOut());
    StepSeconds(0.2f);
    EXPECT_FALSE(Engagement::userSignedOut());

    // With someone current, a completion naming nobody changes nothing.
    xbox->SignInComplete(0, 0);
    EXPECT_EQ(nobody.count(), 2u);
    EXPECT_EQ(Engagement::currentUser(), kAda);
}

TEST_F(XboxUserEngagementTest, ItsWaitsCountGameTime) {
    xbox->SignInComplete(0, kAda.id);
    engine::Time::SetTimeScale(0);
    StepSeconds(2);
    EXPECT_TRUE(popups.empty());

    engine::Time::SetTimeScale(1);
    StepSeconds(0.6f);
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(XboxUserEngagementTest, ASignInTheUserServiceCannotNameKeepsTheCurrentUser) {
    xbox->SignInComplete(0, kAda.id);
    EventRecorder<XboxUser> changed(Engagement::currentUserChangedEvent());

    xbox->SignInComplete(0, 99);
    EXPECT_EQ(Engagement::currentUser(), kAda);
    EXPECT_EQ(changed.count(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "sign-in completed for user 99"), 1);
}

struct PairingCase {
    std::string name;
    std::optional<XboxUser> previous;
    std::optional<XboxUser> user;
    std::optional<XboxUser> currentAfter;
};

class XboxPairing : public XboxUserEngagementTest, public ::testing::WithParamInterface<PairingCase> {};

// Ada is current; the active user's controller (id 0) is paired again.
TEST_P(XboxPairing, APairingToAnyoneButTheCurrentUserCompletesTheirSignIn) {
    const PairingCase& c = GetParam();
    xbox->SignInComplete(0, kAda.id);
    StepSeconds(1);

    xbox->ControllerPairingChanged(0, 7, c.previous, c.user);  // another controller: ignored
    EXPECT_EQ(Engagement::currentUser(), kAda);

    xbox->ControllerPairingChanged(0, Engagement::activeUserControllerId(), c.previous, c.user);
    StepSeconds(1.5f);
    EXPECT_EQ(Engagement::currentUser(), c.currentAfter);
}

INSTANTIATE_TEST_SUITE_P(XboxUserEngagement, XboxPairing,
                         ::testing::Values(PairingCase{"ToAnotherUser", kAda, kBram, kBram},
                                           PairingCase{"ToTheCurrentUserAgain", kAda, kAda, kAda},
                                           PairingCase{"ToAGuestWhoIsNotCurrent", kAda, kGuest, kGuest},
                                           PairingCase{"ToNobody", kAda, std::nullopt, kAda}),
                         veyran::testing::CaseName());

TEST_F(XboxUserEngagementTest, CheckingSignInInGameActsTwoSecondsAfterFindingNobody) {
    EventRecorder<> nobody(Engagement::noUserSignedIn());
    Engagement::CheckSignInGame();  // someone is signed in
    StepSeconds(3);
    EXPECT_EQ(nobody.count(), 0u);

    for (const XboxUser& user : {kAda, kBram, kGuest}) engine::XboxUsers::SignOut(user.id);
    xbox->GameContstrained(true);  // the system holds the game: no check
    Engagement::CheckSignInGame();
    StepSeconds(3);
    EXPECT_EQ(nobody.count(), 0u);

    xbox->GameContstrained(false);
    Engagement::CheckSignInGame();
    StepSeconds(1.9f);
    EXPECT_EQ(nobody.count(), 0u);
    StepSeconds(0.2f);
    EXPECT_EQ(nobody.count(), 1u);
}

// The same feature with the platform popup host loaded in "Master" and the suspension feature in the
// registry: the user-changed popup is a question, the no-user and the controller-lost popups are
// messages, and game time stands still while a popup holds its freeze, as in the running game.
class XboxPlatformPopupTest : public ui_test::PlatformHostWorld {
protected:
    XboxPlatformPopupTest() {
        Platform::SetSuspension(std::make_unique<PlatformSuspension_Switch>());
        globals->userChangedAccountsTrigger = PopupTrigger(question);
        globals->noUserSignedInPopupTrigger = PopupTrigger(message);
        globals->controllerDisconnectPopupTrigger = PopupTrigger(message);
        globals->genericSuspendedPopupTrigger = PopupTrigger(message);
        for (const XboxUser& user : {kAda, kBram}) engine::XboxUsers::SignIn(user);
        GameTime::Initialize();
        xbox.emplace();
    }

    // Ada is current and past her sign-in, before the host exists, so no popup of hers is up.
    void AdaPlays() {
        xbox->SignInComplete(0, kAda.id);
        StepSeconds(1.1f);
        LoadMaster();
    }
    void LoseTheController() {
        xbox->ControllerPairingChanged(0, Engagement::activeUserControllerId(), kAda, std::nullopt);
    }
    bool Showing(const engine::Prefab* prefab) const {
        engine::GameObject* popup = Current();
        return popup && popup->name().starts_with(prefab->name());
    }

    using Engagement = PlatformUserEngagement_Xbox;
    std::optional<PlatformUserEngagement_Xbox> xbox;
};

TEST_F(XboxPlatformPopupTest, ALostControllerSuspendsPlayAndShowsItsPopupASecondLater) {
    AdaPlays();
    EventRecorder<> suspended(Platform::suspension()->platformSuspendedEvent());
    LoseTheController();
    StepSeconds(0.9f);
    EXPECT_FALSE(Platform::suspension()->isSuspended());
    StepSeconds(0.2f);
    EXPECT_TRUE(Platform::suspension()->isSuspended());
    EXPECT_EQ(suspended.count(), 1u);
    ASSERT_TRUE(Showing(message));
    EXPECT_EQ(Current()->GetComponent<HUD_Popup>()->parentActor(), host->actor());
}

TEST_F(XboxPlatformPopupTest,
       ALostControllerIsNotReportedOnceTheUserHasSignedOutOrWithoutASuspensionFeature) {
    AdaPlays();
    xbox->UserSignedOut(kAda.id);
    StepRealSeconds(0.6f);
    ASSERT_TRUE(Showing(message)) << "the no-user popup";
    LoseTheController();
    StepSeconds(2);
    EXPECT_FALSE(Platform::suspension()->isSuspended());

    // Back in, then a registry without the feature: the loss goes nowhere.
    HUD_PlatformPopupController::DismissCurrentPopup();
    StepRealSeconds(0.6f);
    xbox->SignInComplete(0, kAda.id);
    StepSeconds(2);
    Platform::SetSuspension(nullptr);
    LoseTheController();
    StepSeconds(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(XboxPlatformPopupTest,
       WhileSuspendedAUserChangeDismissesThePopupOnScreenAndShowsItsOwnOnceThatIsGone) {
    AdaPlays();
    LoseTheController();
    StepSeconds(1.1f);
    ASSERT_TRUE(Showing(message));
    engine::GameObject* lost = Current();

    xbox->SignInComplete(0, kBram.id);
    EXPECT_EQ(*oks, 1) << "dismissed as if confirmed";
    // The dismissed popup plays out in real time while its freeze holds the half second back.
    StepRealSeconds(0.4f);
    EXPECT_EQ(Current(), lost);
    StepRealSeconds(0.2f);
    EXPECT_FALSE(HUD_PlatformPopupController::HasCurrentPopup());
    StepSeconds(0.4f);
    EXPECT_FALSE(HUD_PlatformPopupController::HasCurrentPopup());
    StepSeconds(0.2f);
    EXPECT_TRUE(Showing(question));
    EXPECT_EQ(*oks, 1);
}

TEST_F(XboxPlatformPopupTest, NobodySignedInWaitsForNoOneWhileAPlatformPopupIsUp) {
    LoadMaster();
    EventRecorder<> nobody(Engagement::noUserSignedIn());
    Show(question);
    xbox->SignInComplete(0, 0);
    EXPECT_EQ(nobody.count(), 0u);
    EXPECT_FALSE(Engagement::userSignedOut());

    HUD_PlatformPopupController::DismissCurrentPopup();  // not suspended: dismissed by hand here
    StepRealSeconds(0.4f);
    HUD_PlatformPopupController::DismissCurrentPopup();
    StepRealSeconds(0.6f);
    xbox->SignInComplete(0, 0);
    EXPECT_EQ(nobody.count(), 1u);
    StepSeconds(0.6f);
    EXPECT_TRUE(Showing(message));
}

struct SceneCase {
    std::string name;
    bool withPlayer;  // a game scene with the lead player's HUD, else a title without any HUD
};

class XboxPlatformPopupsOverScenes : public XboxPlatformPopupTest,
                                     public ::testing::WithParamInterface<SceneCase> {};

TEST_P(XboxPlatformPopupsOverScenes, AUserChangeAndASuspensionRaiseTheirPopupsOnTheHostWhicheverSceneIsUp) {
    const SceneCase& c = GetParam();
    ui_test::Player player;
    runtime->scenes().AddToCatalog(c.name, [&](engine::Scene&) {
        if (c.withPlayer) player = MakePlayer("Jory");
    });
    runtime->scenes().LoadSceneImmediate(c.name, engine::LoadSceneMode::Single);
    LoadMaster();
    StepFrames(1);

    xbox->SignInComplete(0, kAda.id);
    StepSeconds(0.6f);
    ASSERT_TRUE(Showing(question));
    EXPECT_EQ(Current()->scene()->name(), "Master");
    StepRealSeconds(0.4f);
    Tap(HostMenu().confirm);
    EXPECT_EQ(*yeses, 1);
    StepRealSeconds(0.6f);

    Platform::suspension()->GameSuspended();
    ASSERT_TRUE(Showing(message));
    if (c.withPlayer) {
        EXPECT_FALSE(player.canvas->enabled());
    }
    // The scene goes while the popup is up; the popup stays, and its player answers it.
    runtime->scenes().UnloadSceneAsync(c.name);
    StepRealSeconds(0.3f);
    ASSERT_TRUE(Showing(message));
    Tap(HostMenu().confirm);
    EXPECT_EQ(*oks, 1);
    StepRealSeconds(0.6f);
    EXPECT_FALSE(HUD_PlatformPopupController::HasCurrentPopup());
    EXPECT_FALSE(GameTime::TimeFrozen());
}

INSTANTIATE_TEST_SUITE_P(XboxUserEngagement, XboxPlatformPopupsOverScenes,
                         ::testing::Values(SceneCase{"MainMenu", false}, SceneCase{"Game", true}),
                         veyran::testing::CaseName());

}  // namespace
