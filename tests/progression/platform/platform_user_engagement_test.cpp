/*
 * Checks when each target's user engagement feature is ready, whether it offers a user change
 * during a game, and what a return to the main menu asks for. A table of factories feeds one
 * parameterised test, which reads a variant as built and again after Initialize and three frames.
 * The menu test uses the desktop variant and counts the sends of one trigger from the global
 * references, which is held back while the Splash scene is loaded.
 */
#include "progression/platform/platform_user_engagement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/runtime.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/platform/pc/platform_user_engagement_pc.h"
#include "progression/platform/platform.h"
#include "progression/platform/ps4/platform_user_engagement_ps4.h"
#include "progression/platform/switch/platform_user_engagement_switch.h"
#include "progression/platform/xbox/platform_user_engagement_xbox.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformUserEngagement;
using veyran::testing::PrintTo;

class PlatformUserEngagementTest : public veyran::testing::RuntimeTest {};

struct VariantCase {
    std::string name;
    // A factory and not a finished object: the table is evaluated when the tests are registered,
    // before a fixture exists, while the feature should be built with the fixture's runtime up.
    std::function<std::unique_ptr<PlatformUserEngagement>()> make;
    // Kept apart from readyAfterInitialize so that a variant which becomes ready only later can be
    // described; in the present rows the two agree.
    bool readyWhenMade;
    bool readyAfterInitialize;
    bool canChangeUserMidGame;
};

class UserEngagementVariant : public PlatformUserEngagementTest,
                              public ::testing::WithParamInterface<VariantCase> {};

TEST_P(UserEngagementVariant, IsReadyWhenItsTargetSaysAndOffersAUserChangeOnlyOnXbox) {
    const VariantCase& c = GetParam();
    std::unique_ptr<PlatformUserEngagement> feature = c.make();
    // Read before Initialize, so a true value is the constructor's own work.
    EXPECT_EQ(feature->initialized(), c.readyWhenMade);

    feature->Initialize();
    // Gives a wait that is tested once per frame time to end; for PS4NetworkDown it shows that
    // readiness does not come later either.
    StepFrames(3);
    EXPECT_EQ(feature->initialized(), c.readyAfterInitialize);
    EXPECT_EQ(feature->CanChangeUserMidGame(), c.canChangeUserMidGame);
}

using namespace Corvo::Common::Platform;  // the variants, named in the table
INSTANTIATE_TEST_SUITE_P(
    PlatformUserEngagement, UserEngagementVariant,
    ::testing::Values(VariantCase{"Desktop", [] { return std::make_unique<PlatformUserEngagement_PC>(); },
                                  true, true, false},
                      VariantCase{"Switch", [] { return std::make_unique<PlatformUserEngagement_Switch>(); },
                                  true, true, false},
                      // The network toolkit's result decides, and never changes.
                      VariantCase{"PS4NetworkUp",
                                  [] { return std::make_unique<PlatformUserEngagement_PS4>(true); }, true,
                                  true, false},
                      VariantCase{"PS4NetworkDown",
                                  [] { return std::make_unique<PlatformUserEngagement_PS4>(false); }, false,
                                  false, false},
                      VariantCase{"Xbox", [] { return std::make_unique<PlatformUserEngagement_Xbox>(); },
                                  true, true, true}),
    veyran::testing::CaseName());

TEST_F(PlatformUserEngagementTest, TheRegistryHoldsTheDesktopFeatureReadyAtOnce) {
    Platform::Initialize();
    ASSERT_NE(Platform::userEngagement(), nullptr);
    EXPECT_TRUE(Platform::userEngagement()->initialized());
    // No frame has been stepped, so readiness came without a wait, and none is left running.
    EXPECT_FALSE(Platform::userEngagement()->waiting());
    EXPECT_FALSE(Platform::userEngagement()->CanChangeUserMidGame());
}

TEST_F(PlatformUserEngagementTest, ReturningToTheMainMenuAsksForTheUserChangedPopupExceptDuringTheSplash) {
    PlatformUserEngagement_PC feature;
    auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    feature.ReturnToMainMenu();  // references without the trigger set
    auto* changed = engine::Assets::Create<GameEventData>("UserChangedAccounts");
    // Set after the feature was made and already called once, so the trigger has to be read at the
    // time of the call and not kept from construction.
    globals->userChangedAccountsTrigger = GameEventTrigger(changed);
    int fired = 0;
    // Captures a local by reference, which holds because all the sends happen inside this test
    // body.
    GameEventManager::AddListener(changed, [&fired](const GameEventInfo&) { ++fired; });

    feature.Test_ReturnToMainMenu();
    EXPECT_EQ(fired, 1);

    // The callback builds nothing, because being loaded under this name is all that counts.
    runtime->scenes().AddToCatalog("Splash", [](engine::Scene&) {});
    runtime->scenes().LoadSceneImmediate("Splash", engine::LoadSceneMode::Additive);
    feature.ReturnToMainMenu();
    EXPECT_EQ(fired, 1);

    runtime->scenes().UnloadSceneAsync("Splash");
    // The unload is asynchronous; without these frames the next call could still find the splash
    // loaded.
    StepFrames(2);
    feature.ReturnToMainMenu();
    // Goes from 1 to 2, not 3: the request made during the splash was dropped and not saved for
    // later.
    EXPECT_EQ(fired, 2);
    // Covers the first call too, where the references had no trigger: that passes without an
    // error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
