/*
 * Checks suspension on the Switch, PS4 and Xbox variants. Suspending or resuming sets a flag and
 * then raises an event, and each of two reasons for a suspension also fires its own popup trigger
 * from the global references. The tests fill in the triggers they need and count what the game
 * event manager sends. On PS4 control also runs the other way: a game event from the global
 * references brings about the resume.
 */
#include "progression/platform/platform_suspension.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/platform/platform.h"
#include "progression/platform/ps4/platform_suspension_ps4.h"
#include "progression/platform/switch/platform_suspension_switch.h"
#include "progression/platform/xbox/platform_suspension_xbox.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformSuspension;
using Corvo::Common::Platform::PlatformSuspension_PS4;
using Corvo::Common::Platform::PlatformSuspension_Switch;
using Corvo::Common::Platform::PlatformSuspension_Xbox;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

class PlatformSuspensionTest : public veyran::testing::RuntimeTest {
protected:
    GameEventData* Event(const std::string& name) { return engine::Assets::Create<GameEventData>(name); }
    // Counts the sends of `event`.
    int* Count(GameEventData* event) {
        // The listener owns a share of the counter, so a send after the test body cannot write to
        // freed memory. The copy in counters keeps the returned raw pointer valid as long as the
        // fixture lives.
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        GameEventManager::AddListener(event, [counter](const GameEventInfo&) { ++*counter; });
        return counter.get();
    }

    // Created for each test with no trigger set, so a test that sets none covers the case without
    // popups.
    GlobalReferences* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    std::vector<std::shared_ptr<int>> counters;
};

TEST_F(PlatformSuspensionTest, SuspendAndResumeSetTheFlagBeforeRaisingTheirEventsEveryTime) {
    PlatformSuspension_Switch suspension;
    std::vector<bool> seenOnSuspend, seenOnResume;
    // Reads the flag from inside the event, which is what proves the order: true here means
    // Suspend set it before raising.
    suspension.platformSuspendedEvent().AddListener(
        [&] { seenOnSuspend.push_back(suspension.isSuspended()); });
    suspension.platformResumedEvent().AddListener([&] { seenOnResume.push_back(suspension.isSuspended()); });

    suspension.Suspend();
    suspension.Suspend();  // nothing counts: raised again
    EXPECT_TRUE(suspension.isSuspended());
    // One resume undoes both suspends, since the state is a flag and not a depth.
    suspension.Resume(12.5f);
    EXPECT_FALSE(suspension.isSuspended());
    suspension.SuspendTest();
    suspension.ResumeTest();  // and the way back a second time

    // Suspend, Suspend and SuspendTest give three entries, all true; Resume and ResumeTest give
    // two below, both false. The test entry points therefore take the same route as the real ones.
    EXPECT_EQ(seenOnSuspend, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(seenOnResume, (std::vector<bool>{false, false}));
}

struct ReasonCase {
    std::string name;
    // A pointer to a member of the base class, so a row names only the reason and the test chooses
    // the variant it is called on.
    void (PlatformSuspension::*reason)();
    bool controllerLost;  // which popup trigger it fires
};

class PlatformSuspensionReasonTest : public PlatformSuspensionTest,
                                     public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(PlatformSuspensionReasonTest, EachReasonSuspendsAndFiresOnlyItsOwnPopupTrigger) {
    // Two separate events, so that a popup fired for the wrong reason is counted and not just
    // missed.
    GameEventData* lost = Event("ControllerLostPopup");
    GameEventData* generic = Event("SuspendedPopup");
    globals->controllerDisconnectPopupTrigger = GameEventTrigger(lost);
    globals->genericSuspendedPopupTrigger = GameEventTrigger(generic);
    const int* lostShown = Count(lost);
    const int* genericShown = Count(generic);
    PlatformSuspension_Switch suspension;
    EventRecorder<> suspended(suspension.platformSuspendedEvent());

    (suspension.*GetParam().reason)();
    EXPECT_TRUE(suspension.isSuspended());
    EXPECT_EQ(suspended.count(), 1u);
    // ControllerDisconnected has controllerLost true and expects 1 and 0; GameSuspended expects 0
    // and 1.
    EXPECT_EQ(*lostShown, GetParam().controllerLost ? 1 : 0);
    EXPECT_EQ(*genericShown, GetParam().controllerLost ? 0 : 1);
}

TEST_P(PlatformSuspensionReasonTest, WithoutAPopupTriggerEachReasonStillSuspendsAndShowsNothing) {
    PlatformSuspension_Switch suspension;
    EventRecorder<> suspended(suspension.platformSuspendedEvent());
    (suspension.*GetParam().reason)();
    EXPECT_TRUE(suspension.isSuspended());
    EXPECT_EQ(suspended.count(), 1u);
    // The global references exist but their triggers are empty, which counts as a normal setup and
    // not as an error to log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, PlatformSuspensionReasonTest,
    ::testing::Values(ReasonCase{"ControllerDisconnected", &PlatformSuspension::ControllerDisconnected, true},
                      ReasonCase{"GameSuspended", &PlatformSuspension::GameSuspended, false}),
    veyran::testing::CaseName());

TEST_F(PlatformSuspensionTest,
       TheRegistryHoldsTheSwitchVariantWhichNothingInitialisesButIsReadyAtOnceWhenAsked) {
    Platform::Initialize();
    // The cast checks the variant as well as the slot: an empty slot or another type gives null,
    // and the assertion stops the test before it is used.
    auto* suspension = dynamic_cast<PlatformSuspension_Switch*>(Platform::suspension());
    ASSERT_NE(suspension, nullptr);
    EXPECT_FALSE(suspension->initialized());

    // Has to be attached before Initialize, because the announcement is made inside that call and
    // would otherwise be missed.
    EventRecorder<> ready(suspension->initializedEvent());
    suspension->Initialize();
    EXPECT_EQ(ready.count(), 1u) << "ready inside the call, no wait";
    EXPECT_TRUE(suspension->initialized());
}

TEST_F(PlatformSuspensionTest, TheConsoleVariantsInitialiseThemselves) {
    // Initialize is not called here: both flags are up as soon as the constructors return.
    PlatformSuspension_PS4 ps4;
    PlatformSuspension_Xbox xbox;
    EXPECT_TRUE(ps4.initialized());
    EXPECT_TRUE(xbox.initialized());

    xbox.GameSuspended();
    xbox.Resume(0);  // the base's: a resume is never lost on this variant
    EXPECT_FALSE(xbox.isSuspended());
}

TEST_F(PlatformSuspensionTest, ThePS4VariantResumesOnTheGameEventUntilItIsGone) {
    // Set before the feature is made, since the PS4 variant is already initialised when its
    // constructor returns and no later call prepares it for the first send.
    globals->platformResumedEvent = Event("PlatformResumed");
    // Kept outside the inner scope so the same event can be sent once more after the feature is
    // destroyed.
    GameEventData* resumedEvent = globals->platformResumedEvent.Get();
    {
        PlatformSuspension_PS4 suspension;
        EventRecorder<> resumed(suspension.platformResumedEvent());
        suspension.Suspend();
        GameEventManager::Invoke(resumedEvent, GameEventInfo{});
        EXPECT_FALSE(suspension.isSuspended());
        EXPECT_EQ(resumed.count(), 1u);

        suspension.Initialize();  // subscribing again does not double the resume
        suspension.Suspend();
        GameEventManager::Invoke(resumedEvent, GameEventInfo{});
        // One resume for each of the two sends. The count is what tells one listener from two, as
        // isSuspended() would read false either way.
        EXPECT_EQ(resumed.count(), 2u);
    }
    GameEventManager::Invoke(resumedEvent, GameEventInfo{});  // reaches no freed feature
}

}  // namespace
