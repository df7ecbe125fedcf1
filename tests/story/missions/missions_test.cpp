/*
 * Drives the mission log through the static Missions calls and checks what each one changes: entry
 * order and state, the tracked mission with its waypoint, map markers, designers' triggers and
 * saves. Recorders are attached just before the call they measure, while the fixture's own lists
 * collect raised triggers, save writes and log messages. Saving has two parts, chunks at once and
 * the whole slot 1.5 s later. Many cases therefore step two seconds to let earlier saves finish
 * and then clear the list, or those writes would be counted as their own.
 */
#include "story/missions/missions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rich_text_label.h"
#include "foundation/flow/quitting.h"
#include "foundation/localisation/lingva.h"
#include "story/missions/mission_fixture.h"
#include "story/missions/waypoints.h"
#include "support/event_recorder.h"
#include "ui/hud/minimap.h"
#include "ui/menus/map_marker.h"

namespace {

using engine::LogLevel;
using missions_test::GameEventInfo;
using missions_test::GameEventManager;
using missions_test::GameEventTrigger;
using missions_test::kChunkSave;
using missions_test::kSlotSave;
using missions_test::MissionState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

class MissionLogTest : public missions_test::MissionsTest {};

// ---- Order ---------------------------------------------------------------------------------------

TEST_F(MissionLogTest, NewestGivenGoesToTheTopAndCompletedMissionsTrailInCompletionOrder) {
    MissionData* a = Mission("A");
    MissionData* b = Mission("B");
    MissionData* c = Mission("C");
    Missions::GiveMission(a);
    Missions::GiveMission(b);
    Missions::GiveMission(c);
    EXPECT_THAT(LogOrder(), ElementsAre(c, b, a));
    // Completing moves the entry behind all others: (c, b, a) becomes (c, a, b). The entries that
    // are still open keep their order.
    Missions::CompleteMission(b);
    EXPECT_THAT(LogOrder(), ElementsAre(c, a, b));
    // Although c was given after b, it lands behind it, because only the order of completion
    // counts at the tail.
    Missions::CompleteMission(c);
    EXPECT_THAT(LogOrder(), ElementsAre(a, b, c));
    MissionData* d = Mission("D");
    // A give puts the new entry at the very top, so the completed tail is not disturbed.
    Missions::GiveMission(d);
    EXPECT_THAT(LogOrder(), ElementsAre(d, a, b, c));
    Missions::CompleteMission(b);  // already complete: stays where it is
    EXPECT_THAT(LogOrder(), ElementsAre(d, a, b, c));
}

// ---- Give ----------------------------------------------------------------------------------------

TEST_F(MissionLogTest, GiveAnnouncesRunsItsTriggersSelectsTheFirstAndSavesChunksAtOnceAndTheSlotLater) {
    MissionData* first = Mission("First");
    // The event writes its name to the fixture's list when raised, so the list shows both that a
    // trigger ran and in what order.
    first->eventsOnGive.push_back(GameEventTrigger(CountingEvent("given")));
    MissionData* second = Mission("Second");
    EventRecorder gives(Missions::missionGiveEvent());
    EventRecorder selections(Missions::missionSetSelectedEvent());

    Missions::GiveMission(first);
    // Points into the log's own storage. A later give can move the entries, so the pointer is used
    // only up to the next give.
    const Missions::MissionLogEntry* entry = Missions::GetMissionLogEntry(first);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->missionState, MissionState::NotStarted);
    EXPECT_TRUE(entry->isNew);
    EXPECT_EQ(gives.count(), 1u);
    EXPECT_THAT(raised, ElementsAre("given"));
    EXPECT_EQ(Missions::selectedMission(), first);
    EXPECT_EQ(selections.count(), 1u);
    EXPECT_EQ(saves, kChunkSave) << "the mission and custom-value chunks at once";

    Missions::GiveMission(second);  // something is selected already
    EXPECT_EQ(Missions::selectedMission(), first);
    EXPECT_EQ(selections.count(), 1u);

    // Drops the chunk writes of both gives, leaving only the two delayed slot saves to be seen.
    saves.clear();
    // The two steps, 1.4 s and then 1.6 s in all, bracket the delay of 1.5 s: nothing yet, then
    // everything.
    StepSeconds(1.4f);
    EXPECT_THAT(saves, IsEmpty());
    StepSeconds(0.2f);
    // Two gives lead to two full saves. The second neither replaces the first nor is merged with
    // it.
    EXPECT_EQ(saves, (std::vector<std::string>{kSlotSave[0], kSlotSave[1], kSlotSave[0], kSlotSave[1]}))
        << "one whole-slot save per give, 1.5 s after it";
}

TEST_F(MissionLogTest, GivingALoggedMissionAgainChangesNothing) {
    MissionData* mission = Mission("Errand");
    Missions::GiveMission(mission);
    // With the flag cleared, a second give that rewrote the entry would be visible as a mission
    // that is new again.
    Missions::SetMissionNotNew(mission);
    // Lets the slot save of the first give run now. Otherwise it would fall into the measured span
    // and look like a save by the second give.
    StepSeconds(2);
    EventRecorder gives(Missions::missionGiveEvent());
    saves.clear();
    Missions::GiveMission(mission);
    StepSeconds(2);
    EXPECT_EQ(gives.count(), 0u);
    EXPECT_THAT(saves, IsEmpty());
    EXPECT_EQ(Missions::missionLog().size(), 1u);
    EXPECT_FALSE(Missions::GetMissionLogEntry(mission)->isNew);
}

TEST_F(MissionLogTest, APassiveMissionGivenDuringAMissionIsNotSelectedNorSlotSavedButItsChunksAre) {
    MissionData* main = Mission("Main");
    // The start clears the selection, so an activity that was wrongly selected would show as a
    // non-null result below.
    Missions::StartMission(main);
    StepSeconds(2);
    saves.clear();
    MissionData* activity = Mission("Activity", MissionType::Passive);
    Missions::GiveMission(activity);
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    EXPECT_EQ(saves, kChunkSave);
    StepSeconds(2);
    EXPECT_EQ(saves, kChunkSave) << "no whole-slot save";

    // With no main or side mission running, the slot save is allowed again, while the selection
    // still refuses a passive mission.
    Missions::QuitMission(main);
    MissionData* other = Mission("OtherActivity", MissionType::Passive);
    saves.clear();
    Missions::GiveMission(other);  // outside a mission: saved, but never selected
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    StepSeconds(2);
    EXPECT_EQ(saves.size(), kChunkSave.size() + kSlotSave.size());
}

// ---- Start and steps -----------------------------------------------------------------------------

TEST_F(MissionLogTest, StartingANeverGivenMissionGivesSelectsAndClearsTheSelectionThenRunsItsFirstStep) {
    MissionData* mission = Mission("Errand");
    mission->eventsOnStart.push_back(GameEventTrigger(CountingEvent("started")));
    EventRecorder gives(Missions::missionGiveEvent());
    EventRecorder selections(Missions::missionSetSelectedEvent());
    EventRecorder starts(Missions::missionStartEvent());
    EventRecorder steps(Missions::missionSetStepEvent());

    Missions::StartMission(mission);
    EXPECT_EQ(gives.count(), 1u);
    // The give inside the start selects the mission because nothing is tracked, and the start then
    // clears it. Listeners therefore see the mission first and null second.
    ASSERT_EQ(selections.count(), 2u);
    EXPECT_EQ(selections.all()[0].Get(), mission);
    EXPECT_EQ(selections.all()[1].Get(), nullptr);
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    EXPECT_EQ(Missions::selectedMissionWaypoint(), nullptr);
    EXPECT_EQ(starts.count(), 1u);
    // The mission's own start triggers come before those of its first step.
    EXPECT_THAT(raised, ElementsAre("started", "ErrandStep0"));
    EXPECT_EQ(steps.count(), 0u) << "the first step raises no step event";
    EXPECT_TRUE(Missions::InMission());

    const Missions::MissionLogEntry* entry = Missions::GetMissionLogEntry(mission);
    EXPECT_EQ(entry->missionState, MissionState::InProgress);
    EXPECT_FALSE(entry->isNew);
    MissionInstance* instance = entry->missionInstance.Get();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->missionData(), mission);
    EXPECT_EQ(instance->currentStep(), mission->missionSteps[0].Get());
    ASSERT_NE(instance->currentStepInstance(), nullptr);
    // The step's object hangs directly under the mission instance, so it belongs to that object's
    // hierarchy.
    EXPECT_EQ(&instance->currentStepInstance()->transform().parent()->gameObject(), &instance->gameObject());

    // A start while running is ignored: no second event, and no second instance to take the place
    // of the first.
    Missions::StartMission(mission);  // running already
    EXPECT_EQ(starts.count(), 1u);
}

// A template piece that gives a mission as it wakes: authored content that changes the log while a
// start or a load spawns the template.
class GivesMissionOnWake : public engine::Component {
public:
    // Assigned after the component has been added, so it relies on waking coming later, when the
    // template is spawned. If it woke while still null, the give would be refused with an error.
    MissionData* toGive = nullptr;

private:
    // Runs in the middle of a start or a load, when the code that spawned the template may still
    // hold a position in the log.
    void Awake() override { Missions::GiveMission(toGive); }
};

// The two counts reach different dangers: with 0 the give makes a one-entry log grow, and with 2
// it pushes several entries along.
struct WakeCase {
    const char* name;
    int givenBefore;  // missions already in the log ahead of the started one
};

class MissionTemplateWakeTest : public missions_test::MissionsTest,
                                public ::testing::WithParamInterface<WakeCase> {
protected:
    // A mission whose template gives `news` as it wakes.
    MissionData* GivingMission(const std::string& name, MissionData* news) {
        MissionData* mission = Mission(name);
        mission->missionPrefab =
            engine::Assets::Create<engine::Prefab>(name + "Template", [news](engine::GameObject& root) {
                // The instance component is added before the giving one, so the template has its
                // mission instance as well as the piece that changes the log.
                root.AddComponent<MissionInstance>();
                root.AddComponent<GivesMissionOnWake>()->toGive = news;
            });
        return mission;
    }
    // Alone in the log, the entry's storage is freed by the give; with others ahead of it, the entries
    // shift under it.
    void ExpectTheInstanceBelongsTo(MissionData* started, MissionData* news) {
        // Looked up afresh, because an entry pointer taken before the spawning could be stale by
        // now.
        const Missions::MissionLogEntry* entry = Missions::GetMissionLogEntry(started);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->missionInstance.Get(), nullptr);
        EXPECT_EQ(entry->missionInstance->missionData(), started);
        EXPECT_EQ(entry->missionInstance->currentStep(), started->missionSteps[0].Get());
        // A start that wrote through an old position would hand the instance to a neighbour, so
        // every other entry must have none.
        for (const Missions::MissionLogEntry& other : Missions::missionLog()) {
            if (other.missionData.Get() != started) {
                EXPECT_EQ(other.missionInstance.Get(), nullptr);
            }
        }
        EXPECT_EQ(StateOf(news), MissionState::NotStarted);
    }
};

TEST_P(MissionTemplateWakeTest, AStartedMissionKeepsItsInstanceWhenItsTemplateGivesAnotherAsItWakes) {
    MissionData* news = Mission("News");
    // These fill the log beforehand. With a count of 2, it reads Before1, Before0 when the mission
    // under test is started.
    for (int i = 0; i < GetParam().givenBefore; ++i)
        Missions::GiveMission(Mission("Before" + std::to_string(i)));
    MissionData* started = GivingMission("Errand", news);
    Missions::StartMission(started);
    ExpectTheInstanceBelongsTo(started, news);
    EXPECT_EQ(StateOf(started), MissionState::InProgress);
    // The news was given during the start, after the started mission had entered the log, so it
    // stands above it.
    EXPECT_EQ(LogOrder().front(), news);
}

TEST_P(MissionTemplateWakeTest, ALoadedRunningMissionKeepsItsInstanceWhenItsTemplateGivesAnotherAsItWakes) {
    MissionData* news = Mission("News");
    std::vector<Missions::MissionLogEntry> entries;
    for (int i = 0; i < GetParam().givenBefore; ++i)
        entries.push_back({Mission("Before" + std::to_string(i)), MissionState::NotStarted, false});
    MissionData* running = GivingMission("Activity", news);
    // An entry loaded as InProgress brings no instance along; the replacement has to spawn one
    // from the template. That is when the give arrives, with the loaded entries already concerned.
    entries.push_back({running, MissionState::InProgress, false});
    Missions::ReplaceAllMissions(std::move(entries));
    ExpectTheInstanceBelongsTo(running, news);
}

INSTANTIATE_TEST_SUITE_P(, MissionTemplateWakeTest,
                         ::testing::Values(WakeCase{"Alone", 0}, WakeCase{"BehindOthers", 2}),
                         veyran::testing::CaseName());

TEST_F(MissionLogTest, LaterStepsRaiseTheStepEventAndTheFirstSetAgainRespawnsWithoutOne) {
    MissionData* mission = Mission("Errand", MissionType::Main, 3);
    Missions::StartMission(mission);
    // Attached after the start and the list below emptied, so only the two step changes that
    // follow are counted.
    EventRecorder steps(Missions::missionSetStepEvent());
    MissionInstance* instance = Missions::GetMissionLogEntry(mission)->missionInstance.Get();
    // A Ref reads as null once its object is destroyed, which is what the check after the frame
    // needs. A plain pointer would dangle.
    const engine::Ref<MissionStepInstance> firstInstance = instance->currentStepInstance();
    raised.clear();

    Missions::SetMissionStep(mission->missionSteps[1].Get());
    EXPECT_EQ(steps.count(), 1u);
    EXPECT_EQ(steps.last().Get(), mission->missionSteps[1].Get());
    // Going back to the first step raises no step event, just as at the start, yet its triggers
    // run again and its template is spawned anew.
    Missions::SetMissionStep(mission->missionSteps[0].Get());
    EXPECT_EQ(steps.count(), 1u);
    EXPECT_EQ(instance->currentStep(), mission->missionSteps[0].Get());
    EXPECT_THAT(raised, ElementsAre("ErrandStep1", "ErrandStep0"));
    // The old step object is looked for only after a frame, so that its destruction has had time
    // to take effect.
    StepFrames(1);
    EXPECT_EQ(firstInstance.Get(), nullptr) << "the old step template is gone";
    EXPECT_NE(instance->currentStepInstance(), nullptr);
}

TEST_F(MissionLogTest, AStepNoRunningMissionOwnsIsRefusedWithAWarning) {
    // Given but not started: the step has an owner in the log, but that owner does not run, so it
    // is refused like a step without any owner.
    MissionData* given = Mission("Given");
    Missions::GiveMission(given);
    EventRecorder steps(Missions::missionSetStepEvent());
    Missions::SetMissionStep(given->missionSteps[1].Get());
    auto* stray = engine::Assets::Create<MissionStepData>("Stray");
    Missions::SetMissionStep(stray);
    // A null step gets a warning of its own, since there is no name to report.
    Missions::SetMissionStep(nullptr);
    EXPECT_EQ(steps.count(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "step \"GivenStep1\" belongs to no running mission"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "step \"Stray\" belongs to no running mission"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "called with no step"), 1);
    EXPECT_THAT(raised, IsEmpty());
}

TEST_F(MissionLogTest, AMissionWithoutStepsOrTemplateRunsAndAMissingFirstStepIsWarnedAbout) {
    MissionData* bare = Mission("Bare", MissionType::Main, 0);
    // Without a template the mission still gets an instance, so code that reads the entry of a
    // running mission finds one either way.
    bare->missionPrefab = nullptr;
    Missions::StartMission(bare);
    EXPECT_EQ(StateOf(bare), MissionState::InProgress);
    EXPECT_NE(Missions::GetMissionLogEntry(bare)->missionInstance.Get(), nullptr);
    // Checked before the next mission starts, because that one is meant to warn. An empty step
    // list is allowed and stays silent.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    MissionData* holey = Mission("Holey", MissionType::Side, 0);
    // A list whose first element is null is treated differently from an empty one: the mission
    // runs, but the gap is reported.
    holey->missionSteps.push_back(nullptr);
    Missions::StartMission(holey);
    EXPECT_EQ(StateOf(holey), MissionState::InProgress);
    EXPECT_EQ(log.Count(LogLevel::Warning, "the first step of mission \"Holey\" is missing"), 1);
}

TEST_F(MissionLogTest, TheFirstPassiveStartShowsTheActivityTutorialOnce) {
    Missions::StartMission(Mission("Fishing", MissionType::Passive));
    // The custom value is the memory of the popup. At 1, the second activity finds the tutorial
    // already shown and opens nothing.
    EXPECT_EQ(CustomValues::GetCustomValue("Tutorial.PassiveMissions"), 1);
    EXPECT_EQ(popups, 1);
    Missions::StartMission(Mission("Racing", MissionType::Passive));
    EXPECT_EQ(popups, 1);
    EXPECT_FALSE(Missions::InMission()) << "activities never count as being in a mission";
}

// ---- Complete ------------------------------------------------------------------------------------

TEST_F(MissionLogTest, CompletingANeverGivenMissionGivesItFirstAndPutsItLast) {
    MissionData* other = Mission("Other");
    Missions::GiveMission(other);
    MissionData* mission = Mission("Errand");
    mission->eventsOnComplete.push_back(GameEventTrigger(CountingEvent("completed")));
    EventRecorder gives(Missions::missionGiveEvent());
    EventRecorder completions(Missions::missionCompleteEvent());
    // The implied give puts the entry on top, and the completion then moves it to the end, behind
    // the mission that is still open. It also loses its new flag, though nobody has looked at it.
    Missions::CompleteMission(mission);
    EXPECT_EQ(gives.count(), 1u);
    EXPECT_EQ(completions.count(), 1u);
    EXPECT_THAT(raised, ElementsAre("completed"));
    EXPECT_THAT(LogOrder(), ElementsAre(other, mission));
    EXPECT_EQ(StateOf(mission), MissionState::Complete);
    EXPECT_FALSE(Missions::GetMissionLogEntry(mission)->isNew);
}

TEST_F(MissionLogTest, CompletingTheRunningSelectedMissionEndsItDropsItsWaypointAndSavesTheSlot) {
    MissionData* mission = Mission("Errand");
    // Nothing is tracked yet, so the give selects the mission, and that creates the waypoint.
    Missions::GiveMission(mission);
    ASSERT_NE(Missions::selectedMissionWaypoint(), nullptr);
    Missions::StartMission(mission);
    // Kept as a Ref so that the destruction of the object can be seen after the entry has let go
    // of it.
    const engine::Ref<MissionInstance> instance = Missions::GetMissionLogEntry(mission)->missionInstance;
    StepSeconds(2);
    saves.clear();
    EventRecorder selections(Missions::missionSetSelectedEvent());

    Missions::CompleteMission(mission);
    // The entry drops the instance inside the call. The object itself is checked only after time
    // has passed.
    EXPECT_EQ(Missions::GetMissionLogEntry(mission)->missionInstance.Get(), nullptr);
    EXPECT_FALSE(Missions::InMission());
    EXPECT_EQ(saves, kChunkSave);
    // Just beyond the 1.5 s delay, so the slot save is in the list next to the chunks.
    StepSeconds(1.6f);
    EXPECT_EQ(instance.Get(), nullptr);
    EXPECT_EQ(saves.size(), kChunkSave.size() + kSlotSave.size());

    // Selected again without running: completing drops the selection with no selection event.
    MissionData* next = Mission("Next");
    // No mission runs any more and the selection is empty, so this give selects again.
    Missions::GiveMission(next);
    ASSERT_EQ(Missions::selectedMission(), next);
    // Also clears what earlier calls recorded, because a give that selects raises the selection
    // event.
    selections.clear();
    Missions::CompleteMission(next);
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    EXPECT_EQ(Missions::selectedMissionWaypoint(), nullptr);
    EXPECT_THAT(Waypoints::waypoints(), IsEmpty());
    EXPECT_EQ(selections.count(), 0u);
    Missions::SetSelectedMission(next);  // complete: refused
    EXPECT_EQ(Missions::selectedMission(), nullptr);
}

TEST_F(MissionLogTest, ASideMissionReportsItsAchievementOnceAndAnActivityDoneInAMissionSkipsTheSlotSave) {
    MissionData* side = Mission("Side", MissionType::Side);
    Missions::CompleteMission(side);
    // The mission is already complete, so the repeat must not report a second time. The main
    // mission below reports nothing at all.
    Missions::CompleteMission(side);
    EXPECT_THAT(achievementAmounts, ElementsAre(1));
    Missions::CompleteMission(Mission("Main"));
    EXPECT_THAT(achievementAmounts, ElementsAre(1));

    // A main mission has to be running here: an activity completed outside one would not show the
    // rule about skipping the slot save.
    Missions::StartMission(Mission("Running"));
    MissionData* activity = Mission("Activity", MissionType::Passive);
    Missions::StartMission(activity);
    StepSeconds(2);
    saves.clear();
    Missions::CompleteMission(activity);
    StepSeconds(2);
    EXPECT_EQ(saves, kChunkSave) << "the receiver's chunks, no whole-slot save";
}

// ---- Quit, fail, quit current --------------------------------------------------------------------

TEST_F(MissionLogTest, QuitReturnsARunningMissionToNotStartedAndClearsTheTracking) {
    MissionData* mission = Mission("Errand");
    mission->eventsOnQuit.push_back(GameEventTrigger(CountingEvent("quit")));
    Missions::StartMission(mission);
    EventRecorder quits(Missions::missionQuitEvent());
    EventRecorder selections(Missions::missionSetSelectedEvent());
    Missions::QuitMission(mission);
    EXPECT_EQ(StateOf(mission), MissionState::NotStarted);
    EXPECT_EQ(Missions::GetMissionLogEntry(mission)->missionInstance.Get(), nullptr);
    EXPECT_EQ(quits.count(), 1u);
    // The start had already emptied the selection, but quitting still sends the event with null,
    // so listeners are told once more.
    EXPECT_EQ(selections.count(), 1u);
    EXPECT_EQ(selections.last().Get(), nullptr);
    // The step trigger comes from the start and the quit trigger from the quit; the second quit
    // below adds neither a trigger nor an event.
    EXPECT_THAT(raised, ElementsAre("ErrandStep0", "quit"));

    Missions::QuitMission(mission);  // not running: nothing
    EXPECT_EQ(quits.count(), 1u);
    Missions::StartMission(mission);  // and it may start again
    EXPECT_EQ(StateOf(mission), MissionState::InProgress);
}

TEST_F(MissionLogTest, FailEndsARunningMissionWithoutTouchingTheSelection) {
    MissionData* tracked = Mission("Tracked");
    Missions::GiveMission(tracked);
    MissionData* mission = Mission("Errand");
    mission->eventsOnQuit.push_back(GameEventTrigger(CountingEvent("quit triggers")));
    // The other mission is tracked already, so this give leaves the selection as it is.
    Missions::GiveMission(mission);
    Missions::StartMission(mission);        // clears the selection
    // If this were accepted, a failure that cleared the selection could not be told from one that
    // left it alone.
    Missions::SetSelectedMission(tracked);  // refused while in a mission
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    EventRecorder fails(Missions::missionFailEvent());
    EventRecorder selections(Missions::missionSetSelectedEvent());
    Missions::FailMission(mission);
    EXPECT_EQ(StateOf(mission), MissionState::NotStarted);
    EXPECT_EQ(fails.count(), 1u);
    // This is the difference from a quit, which raises the selection event with null.
    EXPECT_EQ(selections.count(), 0u);
    // A failure has no trigger list of its own here: it runs the mission's quit triggers.
    EXPECT_THAT(raised, ElementsAre("ErrandStep0", "quit triggers"));
    Missions::FailMission(mission);
    EXPECT_EQ(fails.count(), 1u);
}

TEST_F(MissionLogTest, QuitCurrentQuitsTheFirstRunningMissionInLogOrderOrClearsTheTracking) {
    MissionData* older = Mission("Older");
    MissionData* newer = Mission("Newer");
    MissionData* activity = Mission("Activity", MissionType::Passive);
    // Each start also gives, so the log reads activity, newer, older. The search passes over the
    // activity and meets the newer mission first, then the older one on the next call.
    Missions::StartMission(older);
    Missions::StartMission(newer);
    Missions::StartMission(activity);  // top of the log, but an activity
    Missions::QuitCurrentMission();
    EXPECT_EQ(StateOf(newer), MissionState::NotStarted);
    EXPECT_EQ(StateOf(older), MissionState::InProgress);
    Missions::QuitCurrentMission();
    EXPECT_EQ(StateOf(older), MissionState::NotStarted);
    EXPECT_EQ(StateOf(activity), MissionState::InProgress);

    // Only an activity is running now, and that does not freeze the selection, so tracking is
    // accepted.
    Missions::SetSelectedMission(older);
    ASSERT_EQ(Missions::selectedMission(), older);
    // With no main or side mission left to quit, the call falls back to clearing what is tracked
    // and leaves the activity running.
    Missions::QuitCurrentMission();
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    EXPECT_EQ(StateOf(activity), MissionState::InProgress);
}

// ---- Selection -----------------------------------------------------------------------------------

TEST_F(MissionLogTest, SelectingMakesATypedWaypointOrTheSelectionTemplateAndReplacesThePrevious) {
    MissionData* main = Mission("Main");
    MissionData* side = Mission("Side", MissionType::Side);
    Missions::GiveMission(main);
    Waypoint* waypoint = Missions::selectedMissionWaypoint();
    ASSERT_NE(waypoint, nullptr);
    // The position comes from the mission asset that the fixture prepares, and the sprites from
    // the set for the mission's type.
    EXPECT_EQ(waypoint->position, engine::Vector3(3, 0, 4));
    EXPECT_EQ(waypoint->overrideSprite.Get(), globals->mainMissionWaypointSprite.Get());
    EXPECT_EQ(waypoint->overrideArrowSprite.Get(), globals->mainMissionArrowSprite.Get());
    EXPECT_EQ(waypoint->displayType, Waypoint::DisplayType::BothPlayers);
    EXPECT_TRUE(Waypoints::Contains(waypoint));

    // This mission was never given. Being in the log is demanded of activities, not of a side
    // mission.
    Missions::SetSelectedMission(side);
    // Exactly one waypoint means that the main mission's was removed before the new one took its
    // place.
    ASSERT_EQ(Waypoints::waypoints().size(), 1u);
    EXPECT_EQ(Waypoints::waypoints()[0]->overrideArrowSprite.Get(), globals->sideMissionArrowSprite.Get());

    MissionData* staged = Mission("Staged");
    // With a selection template, an object is spawned in place of the waypoint.
    staged->selectedMissionPrefab =
        engine::Assets::Create<engine::Prefab>("Stage", [](engine::GameObject&) {});
    // Puts the mission in the log without selecting it, since the side mission is still tracked.
    Missions::GiveMission(staged);
    Missions::SetSelectedMission(staged);
    const engine::Ref<engine::GameObject> stage = Missions::selectedMissionInstance();
    ASSERT_NE(stage.Get(), nullptr);
    EXPECT_EQ(Missions::selectedMissionWaypoint(), nullptr);
    EXPECT_THAT(Waypoints::waypoints(), IsEmpty());
    // Clearing the selection also removes the spawned object, which is gone after the next frame.
    Missions::SetSelectedMission(nullptr);
    StepFrames(1);
    EXPECT_EQ(stage.Get(), nullptr);
}

TEST_F(MissionLogTest, WhileAMissionRunsTheSelectionIsFrozen) {
    MissionData* tracked = Mission("Tracked");
    MissionData* running = Mission("Running");
    Missions::GiveMission(running);
    // Clears the selection made by the give, so it is frozen in its empty state.
    Missions::StartMission(running);
    Missions::GiveMission(tracked);  // selects it? no: a mission runs
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    EventRecorder selections(Missions::missionSetSelectedEvent());
    Missions::SetSelectedMission(tracked);
    // Clearing is refused as well: with nothing tracked the result would look the same, so the
    // missing event is the evidence.
    Missions::SetSelectedMission(nullptr);
    EXPECT_EQ(selections.count(), 0u);
}

TEST_F(MissionLogTest, ARunningActivityKeepsItsWaypointOffTheHudAndOneNotLoggedCantBeSelected) {
    MissionData* activity = Mission("Activity", MissionType::Passive);
    // The activity is not in the log yet, so the request is refused with a warning and the
    // selection stays empty.
    Missions::SetSelectedMission(activity);
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "the activity \"Activity\" is not in the mission log"), 1);

    // The start enters it in the log. A running activity does not freeze the selection, so the
    // same request now succeeds.
    Missions::StartMission(activity);
    Missions::SetSelectedMission(activity);
    EXPECT_EQ(Missions::selectedMission(), activity);
    // The waypoint is created with the activity's sprite but not entered in the shared list, so it
    // exists only through the selection.
    ASSERT_NE(Missions::selectedMissionWaypoint(), nullptr);
    EXPECT_EQ(Missions::selectedMissionWaypoint()->overrideSprite.Get(),
              globals->activityMissionWaypointSprite.Get());
    EXPECT_THAT(Waypoints::waypoints(), IsEmpty());
}

// ---- Markers -------------------------------------------------------------------------------------

TEST_F(MissionLogTest, MarkersShowNotStartedMissionsAndTheSelectedOneByItsType) {
    MissionData* selected = Mission("Selected", MissionType::Side);
    MissionData* waiting = Mission("Waiting");
    MissionData* activity = Mission("Activity", MissionType::Passive);
    MissionData* nowhere = Mission("Nowhere", MissionType::Main, 2, /*waypoint=*/false);
    // The order matters: the first mission given becomes the tracked one, and the rest of the case
    // relies on that.
    for (MissionData* mission : {selected, waiting, activity, nowhere}) Missions::GiveMission(mission);

    // Both pointers are taken after the last give, because a give can move the entries they point
    // to.
    const auto* s = Missions::GetMissionLogEntry(selected);
    const auto* w = Missions::GetMissionLogEntry(waiting);
    ASSERT_NE(s->mapMarker, nullptr);
    EXPECT_EQ(s->mapMarker->sprite.Get(), globals->sideMissionMapMarkerSprite.Get());
    // The tracked mission's marker is twice as large as a waiting one, 50 against 25, and sticks
    // to the minimap's edge. A waiting mission shows the common not-started sprite whatever its
    // type.
    EXPECT_FLOAT_EQ(s->mapMarker->spriteSize, 50);
    EXPECT_TRUE(s->minimapMarker->stickToEdge);
    EXPECT_FLOAT_EQ(s->minimapMarker->scale, 2);
    ASSERT_NE(w->mapMarker, nullptr);
    EXPECT_EQ(w->minimapMarker->sprite.Get(), globals->missionNotStartedSprite.Get());
    EXPECT_FLOAT_EQ(w->mapMarker->spriteSize, 25);
    EXPECT_FALSE(w->minimapMarker->stickToEdge);
    // Two reasons for having no marker: the first is an activity, the second has no waypoint
    // position to draw it at. That leaves two of the four missions with one.
    EXPECT_EQ(Missions::GetMissionLogEntry(activity)->mapMarker, nullptr);
    EXPECT_EQ(Missions::GetMissionLogEntry(nowhere)->mapMarker, nullptr);
    EXPECT_EQ(MapMarker::allMapMarkers().size(), 2u);
    EXPECT_EQ(Minimap::markers().size(), 2u);

    Missions::StartMission(waiting);  // running missions show no marker
    // The start also clears the tracking, but the formerly tracked mission is still not started
    // and keeps a marker.
    EXPECT_EQ(MapMarker::allMapMarkers().size(), 1u);
    EXPECT_EQ(Minimap::markers().size(), 1u);
    Missions::QuitMission(waiting);  // back, with the same marker
    EXPECT_EQ(MapMarker::allMapMarkers().size(), 2u);
    EXPECT_EQ(Missions::GetMissionLogEntry(waiting)->mapMarker.get(), w->mapMarker.get());
}

// ---- Goals ---------------------------------------------------------------------------------------

struct TooltipCase {
    // A case sets either text or both, and a null leaves that text out of the goal. The language
    // is used for the lines and for the game alike, so the lookup finds them.
    std::string name;
    const char* tooltip;      // null: no tooltip text
    const char* description;  // null: no description text
    Corvo::Lingva::LingvaLanguage language;
    std::string expected;
};

class GoalTooltipTest : public missions_test::MissionsTest,
                        public ::testing::WithParamInterface<TooltipCase> {};

TEST_P(GoalTooltipTest, FormatsTheValueAndTheValueNeededIntoTheHudLine) {
    const TooltipCase& c = GetParam();
    using Corvo::Lingva::LingvaData;
    using Corvo::Lingva::LingvaLanguage;
    // The step is a loose asset outside any mission: goals are answered from the step and the
    // custom values, without the log.
    auto* step = engine::Assets::Create<MissionStepData>("Step");
    MissionStepData::MissionGoal goal;
    goal.customValueID = "Errand.Apples";
    goal.valueNeeded = 5;
    if (c.tooltip)
        goal.uiTooltipLingva = engine::Assets::Create<LingvaData>(
            "Tip", std::vector<Corvo::Lingva::LingvaLine>{{c.language, c.tooltip}});
    if (c.description)
        goal.descriptionLingva = engine::Assets::Create<LingvaData>(
            "Desc", std::vector<Corvo::Lingva::LingvaLine>{{c.language, c.description}});
    step->goals.push_back(goal);
    Corvo::Lingva::Lingva::SetLanguage(c.language);
    // With 3 of 5 reached, {0} stands for the current 3 and {1} for the needed 5, so "Apples
    // {0}/{1}" reads "Apples 3/5".
    CustomValues::SetCustomValue("Errand.Apples", 3);
    EXPECT_EQ(Missions::GetGoalTooltip(step, 0), c.expected);
    EXPECT_EQ(Missions::GetGoalProgress(step, 0), 3);
    EXPECT_FALSE(Missions::IsGoalComplete(step, 0));
    // Reaching the needed value exactly is enough to complete the goal.
    CustomValues::SetCustomValue("Errand.Apples", 5);
    EXPECT_TRUE(Missions::IsGoalComplete(step, 0));
}

using veyran::testing::PrintTo;
// The tooltip wins when both texts exist. The placeholders may stand in either order, as "Pick 5
// apples (3)" shows. In Arabic the line is laid out backwards, so the letters come last and the
// needed value first: "5/3 ba".
INSTANTIATE_TEST_SUITE_P(Lines, GoalTooltipTest,
                         ::testing::Values(TooltipCase{"Tooltip", "Apples {0}/{1}", "Pick apples",
                                                       Corvo::Lingva::LingvaLanguage::English, "Apples 3/5"},
                                           TooltipCase{
                                               "DescriptionWhenNoTooltip", nullptr, "Pick {1} apples ({0})",
                                               Corvo::Lingva::LingvaLanguage::English, "Pick 5 apples (3)"},
                                           TooltipCase{"ArabicIsReversedFirst", "ab {0}/{1}", nullptr,
                                                       Corvo::Lingva::LingvaLanguage::Arabic, "5/3 ba"}),
                         veyran::testing::CaseName());

TEST_F(MissionLogTest, AGoalOutsideTheStepOrABrokenLineGivesTheNeutralAnswerWithAnError) {
    auto* step = engine::Assets::Create<MissionStepData>("Step");
    // Four ways to miss: a step with no goals, a negative index, no step, and an index past the
    // end. Each gives false, 0, an empty text or null in turn and logs one error, four in all.
    EXPECT_FALSE(Missions::IsGoalComplete(step, 0));
    EXPECT_EQ(Missions::GetGoalProgress(step, -1), 0);
    EXPECT_EQ(Missions::GetGoalTooltip(nullptr, 0), "");
    EXPECT_EQ(Missions::GetGoalTooltipLingva(step, 3), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "asked for goal"), 4);

    MissionStepData::MissionGoal goal;
    // The first brace is never closed. The text is then returned as written, placeholders
    // included, so the HUD still has a line to show.
    goal.uiTooltipLingva = engine::Assets::Create<Corvo::Lingva::LingvaData>(
        "Tip",
        std::vector<Corvo::Lingva::LingvaLine>{{Corvo::Lingva::LingvaLanguage::English, "Apples {0/{1}"}});
    step->goals.push_back(goal);
    EXPECT_EQ(Missions::GetGoalTooltip(step, 0), "Apples {0/{1}");
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a valid format"), 1);
}

TEST_F(MissionLogTest, TheDescriptionIsTheLocalisedTextLaidOutForTheLanguageOrThePlainOne) {
    MissionData* mission = Mission("Errand");
    mission->description = "plain";
    auto* label = engine::GameObject::Create("Description")->AddComponent<engine::RichTextLabel>();
    // The text is written into the label passed in, and the same label is returned. Without a
    // localised text, the plain description is used.
    EXPECT_EQ(&mission->GetMissionDescription(*label), label);
    EXPECT_EQ(label->text(), "plain");

    mission->descriptionLingva = engine::Assets::Create<Corvo::Lingva::LingvaData>(
        "Text", std::vector<Corvo::Lingva::LingvaLine>{{Corvo::Lingva::LingvaLanguage::Arabic, "abc"}});
    Corvo::Lingva::Lingva::SetLanguage(Corvo::Lingva::LingvaLanguage::Arabic);
    // For Arabic the letters are stored reversed and the label is marked right to left, so "abc"
    // becomes "cba". The localised text takes precedence over the plain one, which is still set.
    mission->GetMissionDescription(*label);
    EXPECT_EQ(label->text(), "cba");
    EXPECT_TRUE(label->isRightToLeftText());
}

// ---- Designers' channels -------------------------------------------------------------------------

TEST_F(MissionLogTest, TheSharedMissionEventsDriveTheLogAndEventsWithoutTheirPayloadAreIgnored) {
    MissionData* mission = Mission("Errand");
    // Payloads are found by key: "Mission" for most events, "MissionStep" for the step event. The
    // empty one serves both for events that need nothing and for those that must ignore its lack.
    GameEventInfo withMission;
    withMission.PutObject("Mission", mission);
    GameEventInfo withStep;
    withStep.PutObject("MissionStep", mission->missionSteps[1].Get());
    GameEventInfo empty;

    GameEventManager::Invoke(globals->missionGiveEvent.Get(), empty);
    EXPECT_THAT(Missions::missionLog(), IsEmpty());
    // Nothing was tracked, so the give also selects the mission, which gives the clearing below
    // something to clear.
    GameEventManager::Invoke(globals->missionGiveEvent.Get(), withMission);
    EXPECT_EQ(Missions::selectedMission(), mission);
    // Here the empty payload has a meaning of its own, unlike in the other events that look for a
    // mission.
    GameEventManager::Invoke(globals->missionSetSelectedEvent.Get(), empty);  // no mission: clears
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    GameEventManager::Invoke(globals->missionStartEvent.Get(), withMission);
    EXPECT_EQ(StateOf(mission), MissionState::InProgress);
    GameEventManager::Invoke(globals->missionSetStepEvent.Get(), withStep);
    EXPECT_EQ(Missions::GetMissionLogEntry(mission)->missionInstance->currentStep(),
              mission->missionSteps[1].Get());
    // Needs no payload, because the log itself decides which mission is current.
    GameEventManager::Invoke(globals->missionQuitCurrentEvent.Get(), empty);
    EXPECT_EQ(StateOf(mission), MissionState::NotStarted);
    // Started again so that the quit event, which names its mission, has a running one to end.
    GameEventManager::Invoke(globals->missionStartEvent.Get(), withMission);
    GameEventManager::Invoke(globals->missionQuitEvent.Get(), withMission);
    EXPECT_EQ(StateOf(mission), MissionState::NotStarted);
    GameEventManager::Invoke(globals->missionCompleteEvent.Get(), empty);
    GameEventManager::Invoke(globals->missionCompleteEvent.Get(), withMission);
    EXPECT_EQ(StateOf(mission), MissionState::Complete);
}

TEST_F(MissionLogTest, NoMissionIsRefusedWithAnErrorByEveryOperation) {
    Missions::GiveMission(nullptr);
    Missions::StartMission(nullptr);
    Missions::CompleteMission(nullptr);
    Missions::QuitMission(nullptr);
    Missions::FailMission(nullptr);
    // One error for each of the five calls, and no entry is left behind. Selecting null is not
    // among them, since that is the way to clear the selection.
    EXPECT_EQ(log.Count(LogLevel::Error, "was called with no mission"), 5);
    EXPECT_THAT(Missions::missionLog(), IsEmpty());
}

// ---- Saving around the return to the main menu ---------------------------------------------------

TEST_F(MissionLogTest, ASaveScheduledBeforeTheReturnToTheMainMenuNeverRuns) {
    Missions::GiveMission(Mission("Errand"));
    saves.clear();
    // The save is due at 1.5 s, so it is still pending when the return begins at 0.5 s. The steps
    // end at 2 s, well past the moment it would have run.
    StepSeconds(0.5f);
    Quitting::QuitToMenu();  // the return begins: its fade takes longer than the save's delay
    StepSeconds(1.5f);
    EXPECT_THAT(saves, IsEmpty());
}

TEST_F(MissionLogTest, TheReturnToTheMainMenuClearsTheLogAndDropsTheSaveItFindsPending) {
    MissionData* mission = Mission("Errand");
    Missions::StartMission(mission);
    const engine::Ref<MissionInstance> instance = Missions::GetMissionLogEntry(mission)->missionInstance;
    MissionData* waiting = Mission("Waiting");
    // Ended first so that the next give can select its mission. The log, selection, waypoints and
    // markers then all hold something before the return, and finding them empty afterwards has a
    // meaning.
    Missions::QuitMission(mission);
    Missions::GiveMission(waiting);
    saves.clear();
    // Raises the event directly, without the fade, so the clearing is checked right after the
    // call.
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_THAT(Missions::missionLog(), IsEmpty());
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    EXPECT_THAT(Waypoints::waypoints(), IsEmpty());
    EXPECT_THAT(MapMarker::allMapMarkers(), IsEmpty());
    EXPECT_THAT(Minimap::markers(), IsEmpty());
    // Outlasts the 1.5 s delay of the save that the last give scheduled, which must have been
    // dropped with the log.
    StepSeconds(2);
    EXPECT_THAT(saves, IsEmpty());
    EXPECT_EQ(instance.Get(), nullptr);

    // The same asset can be given again because the log is empty. Its chunks and slot are both
    // written, so the return drops what was pending without turning saving off.
    Missions::GiveMission(waiting);  // a new game saves again
    StepSeconds(2);
    EXPECT_EQ(saves.size(), kChunkSave.size() + kSlotSave.size());
}

}  // namespace
