/*
 * Tests the registry that keeps at most one minigame current: starting from a template, replacing,
 * ending, and refusing bad starts. Templates from the fixture write their calls to `journal` and
 * their designer triggers to `raised`, so tests can compare the exact order and number of both.
 * Starts mostly arrive as the shared start event, ends as events or direct calls. The later tests
 * cover what surrounds a minigame: the tracked mission, which is hidden while one runs and
 * restored afterwards, and peaceful mode.
 */
#include "story/activities/minigames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities_fixture.h"
#include "foundation/flow/quitting.h"
#include "support/event_recorder.h"

namespace activities_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

class MinigamesTest : public ActivitiesTest {};

TEST_F(MinigamesTest, TheStartEventSpawnsTheTemplateAtTheOriginAndStartsIt) {
    // The recorder has to exist before the start is sent, because the start event is raised during
    // that call.
    EventRecorder<Minigame*> started(Minigames::minigameStartedEvent());
    SendStart(ProbeTemplate("Race"));

    Minigame* race = Minigames::currentMinigame();
    // An ASSERT, since the lines below dereference the pointer.
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(Minigames::inMinigame());
    EXPECT_EQ(race->gameObject().name(), "Race");
    EXPECT_EQ(race->transform().position(), engine::Vector3(0, 0, 0));
    EXPECT_THAT(journal, ElementsAre("Race.Initialize"));
    EXPECT_THAT(raised, ElementsAre("Race start triggers"));
    ASSERT_EQ(started.count(), 1u);
    EXPECT_EQ(started.last(), race);
}

TEST_F(MinigamesTest, StartingWhileAnotherRunsCancelsTheFirstAndRemovesItBeforeTheNewOneInitialises) {
    SendStart(ProbeTemplate("First"));
    engine::Ref<engine::GameObject> first = &Minigames::currentMinigame()->gameObject();
    // Drops First's start triggers, so the later check lists only what the second start caused.
    raised.clear();

    SendStart(ProbeTemplate("Second"));
    // The cancelled minigame's object is removed by the frame step, so `first` is checked only
    // after it.
    StepFrames(1);

    // First must be cancelled before Second initialises; otherwise two minigames would be set up
    // at the same time.
    EXPECT_THAT(journal, ElementsAre("First.Initialize", "First.Cancel", "Second.Initialize"));
    EXPECT_THAT(raised, ElementsAre("First cancel triggers", "Second start triggers"));
    EXPECT_FALSE(first);
    EXPECT_EQ(Minigames::currentMinigame()->gameObject().name(), "Second");
}

// The routes by which a running minigame can be ended: two shared events, the return to the menu,
// and a direct call on the registry.
enum class Channel { CompleteEvent, CancelEvent, ReturnToMenu, CompleteCall };

struct EndCase {
    const char* name;
    Channel channel;
    // Both expectations are whole entries as recorded, with the template's name in front, so they
    // hold only for the template called Horde.
    const char* expectedCall;
    const char* expectedTriggers;
};

class MinigameEndTest : public MinigamesTest, public ::testing::WithParamInterface<EndCase> {
protected:
    // Ends the minigame through the route of the current case. The test calls it twice, so each
    // route must also cope with nothing running.
    void End() {
        switch (GetParam().channel) {
            case Channel::CompleteEvent:
                Send(globals->completeMinigameEvent);
                break;
            case Channel::CancelEvent:
                Send(globals->cancelMinigameEvent);
                break;
            // Leaving for the menu counts as a cancel, so its case expects the cancel call and the
            // cancel triggers.
            case Channel::ReturnToMenu:
                Quitting::quitToMenuEvent().Invoke();
                break;
            case Channel::CompleteCall:
                Minigames::CompleteCurrentMinigame();
                break;
        }
    }
};

TEST_P(MinigameEndTest, EachChannelEndsTheRunningMinigameOnceAndRemovesIt) {
    SendStart(ProbeTemplate("Horde"));
    engine::Ref<engine::GameObject> horde = &Minigames::currentMinigame()->gameObject();
    raised.clear();

    End();
    EXPECT_FALSE(Minigames::inMinigame());
    End();  // the second time finds nothing running
    StepFrames(1);

    EXPECT_THAT(journal, ElementsAre("Horde.Initialize", GetParam().expectedCall));
    // One entry in each list shows that the second End neither called the minigame nor ran its
    // triggers again, although its object still existed at that moment.
    EXPECT_THAT(raised, ElementsAre(GetParam().expectedTriggers));
    EXPECT_FALSE(horde);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, MinigameEndTest,
    ::testing::Values(
        EndCase{"CompleteEvent", Channel::CompleteEvent, "Horde.Complete", "Horde complete triggers"},
        EndCase{"CancelEvent", Channel::CancelEvent, "Horde.Cancel", "Horde cancel triggers"},
        EndCase{"ReturnToMenu", Channel::ReturnToMenu, "Horde.Cancel", "Horde cancel triggers"},
        EndCase{"CompleteCall", Channel::CompleteCall, "Horde.Complete", "Horde complete triggers"}),
    veyran::testing::CaseName());

// Both direct calls and the event must be accepted quietly here: with no minigame to pass the end
// to, there is no call and no logged error.
TEST_F(MinigamesTest, EndingWithNothingRunningDoesNothing) {
    Minigames::CompleteCurrentMinigame();
    Minigames::CancelCurrentMinigame();
    Send(globals->completeMinigameEvent);
    EXPECT_FALSE(Minigames::inMinigame());
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(MinigamesTest, AnEndRaisedByTheMinigamesOwnEndTriggersRunsItOnce) {
    engine::Prefab* prefab = ProbeTemplate("Delivery");
    SendStart(prefab);
    // The designers' cancel triggers raise the shared cancel event again, at once.
    Minigames::currentMinigame()->_triggersOnCancel.push_back(GameEventTrigger(globals->cancelMinigameEvent));

    // The trigger added above raises this same event while the first cancel is still under way. If
    // the minigame still counted as running then, the cancel would call itself again without end.
    Send(globals->cancelMinigameEvent);

    EXPECT_THAT(journal, ElementsAre("Delivery.Initialize", "Delivery.Cancel"));
    EXPECT_FALSE(Minigames::inMinigame());
}

TEST_F(MinigamesTest, AMinigameStartedByTheCompleteTriggersOfTheLastOneStaysCurrent) {
    engine::Prefab* next = ProbeTemplate("Next");
    SendStart(ProbeTemplate("First"));
    // Builds by hand the start event with its template under "MinigamePrefab", the key the
    // registry reads.
    GameEventTrigger startNext(globals->startMinigameEvent);
    startNext.objects.push_back({"MinigamePrefab", next});
    // Added to the running copy, not to the template, so only this First starts Next.
    Minigames::currentMinigame()->_triggersOnComplete.push_back(startNext);

    Minigames::CompleteCurrentMinigame();
    StepFrames(1);

    // The complete triggers run inside First's Complete, so Next initialises before that returns.
    EXPECT_THAT(journal, ElementsAre("First.Initialize", "Next.Initialize", "First.Complete"));
    // First's end finishes after Next has become current. Clearing the current minigame at that
    // point would lose Next, so the end of First must leave it in place.
    ASSERT_TRUE(Minigames::inMinigame());
    EXPECT_EQ(Minigames::currentMinigame()->gameObject().name(), "Next");
}

TEST_F(MinigamesTest, AStartEventWithoutATemplateIsLoggedAndTheRunningMinigameGoesOn) {
    SendStart(ProbeTemplate("Race"));
    Send(globals->startMinigameEvent);  // no "MinigamePrefab"
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "carries no template under \"MinigamePrefab\""));
    EXPECT_THAT(journal, ElementsAre("Race.Initialize"));
    EXPECT_TRUE(Minigames::inMinigame());
}

TEST_F(MinigamesTest, StartingTheRunningMinigameAgainIsRefusedAndItGoesOn) {
    SendStart(ProbeTemplate("Race"));
    Minigame* race = Minigames::currentMinigame();
    // Starting a different minigame cancels the running one. Applied to the same minigame, that
    // would cancel and remove the very object being started, so the call is refused with a
    // warning.
    Minigames::StartMinigame(race);
    StepFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is already the running minigame"));
    EXPECT_THAT(journal, ElementsAre("Race.Initialize"));
    EXPECT_EQ(Minigames::currentMinigame(), race);
}

TEST_F(MinigamesTest, ATemplateWithoutAMinigameIsLoggedAndItsCopyRemoved) {
    // The builder adds nothing, so the copy has no Minigame for the registry to start.
    auto* plain = engine::Assets::Create<engine::Prefab>("Plain", [](engine::GameObject&) {});
    Minigames::SpawnMinigame(plain);
    StepFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "template \"Plain\" has no Minigame on its root"));
    EXPECT_FALSE(Minigames::inMinigame());
    // Looks the copy up by name after a frame, since a failed start must not leave a stray object
    // in the world.
    EXPECT_EQ(engine::GameObject::Find("Plain"), nullptr);
}

// ---- the tracked mission ------------------------------------------------------------------------------

TEST_F(MinigamesTest, TheSelectedMissionIsHiddenWhileAMinigameRunsAndSelectedAgainAfterEitherEnd) {
    MissionData* side = Mission("Side", MissionType::Side);
    Missions::GiveMission(side);
    // A precondition: giving the side mission has already selected it, so there is a selection to
    // hide.
    ASSERT_EQ(Missions::selectedMission(), side);

    // Both ends run in the same world. The second pass also relies on the first having restored
    // the selection.
    for (auto end : {&Minigames::CancelCurrentMinigame, &Minigames::CompleteCurrentMinigame}) {
        SendStart(ProbeTemplate("Race"));
        EXPECT_EQ(Missions::selectedMission(), nullptr);
        end();
        EXPECT_EQ(Missions::selectedMission(), side);
    }
}

TEST_F(MinigamesTest, AMinigamePlayedDuringAMainMissionLeavesTheSelectionUntouched) {
    MissionData* side = Mission("Side", MissionType::Side);
    Missions::GiveMission(side);
    Missions::StartMission(Mission("Main"));  // the log drops the selection for the mission's time
    ASSERT_EQ(Missions::selectedMission(), nullptr);
    // Created after the main mission started, so the change of selection caused by that start is
    // not counted.
    EventRecorder<MissionData*> selections(Missions::missionSetSelectedEvent());

    SendStart(ProbeTemplate("Horde"));
    Minigames::CompleteCurrentMinigame();

    EXPECT_EQ(Missions::selectedMission(), nullptr);
    // Zero events, not just an unchanged result: selecting the side mission and dropping it again
    // would also end at null but would be counted here.
    EXPECT_EQ(selections.count(), 0u);
}

TEST_F(MinigamesTest, AMissionCompletedDuringTheMinigameIsNotSelectedAgain) {
    MissionData* side = Mission("Side", MissionType::Side);
    Missions::GiveMission(side);
    SendStart(ProbeTemplate("Race"));
    // The mission finishes while it is hidden, so the one remembered at the start is no longer fit
    // to select when the minigame ends.
    Missions::CompleteMission(side);

    Minigames::CancelCurrentMinigame();
    EXPECT_EQ(Missions::selectedMission(), nullptr);
}

// ---- peaceful mode --------------------------------------------------------------------------------

TEST_F(MinigamesTest, PeacefulModeFollowsTheSharedEventAndTheReturnToTheMenuClearsIt) {
    ASSERT_FALSE(PeacefulMode::enabled());
    GameEventInfo on;
    on.PutBool("Enabled", true);
    Send(globals->setPeacefulModeEvent, on);
    EXPECT_TRUE(PeacefulMode::enabled());
    Send(globals->setPeacefulModeEvent);  // "Enabled" absent reads as false
    EXPECT_FALSE(PeacefulMode::enabled());

    Send(globals->setPeacefulModeEvent, on);
    // No minigame is running, so the menu return itself must clear the mode rather than leaving it
    // to a minigame's end.
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_FALSE(PeacefulMode::enabled());
}

}  // namespace
}  // namespace activities_test
