/*
 * Saves the mission log into a chunk record and rebuilds the log from it. The record holds three
 * parallel arrays, "ids", "states" and "news", where one index describes one mission in log order,
 * plus "selectedID" for the tracked mission. Loading looks each id up in the mission database, so
 * a mission has to be listed there to come back. Some tests make the full trip through the store,
 * while others write a damaged record by hand and raise only the load event. The last test checks
 * which chunks are written, and in what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/saving/event_receiver_saving.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"
#include "story/missions/mission_fixture.h"
#include "story/missions/missions.h"
#include "story/missions/waypoint.h"
#include "support/event_recorder.h"
#include "ui/menus/map_marker.h"

namespace {

using engine::LogLevel;
using missions_test::GameEventData;
using missions_test::GameEventInfo;
using missions_test::GameEventManager;
using missions_test::GameEventTrigger;
using missions_test::kCustomValuesChunk;
using missions_test::kMissionsChunk;
using missions_test::MissionState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::EventRecorder;

// The "missions" chunk of the saving receiver, written to the key-value store and read back.
class MissionChunkTest : public missions_test::MissionsTest {
protected:
    // Usable only while the fixture's receiver lives; the last test destroys it.
    SaveChunk& chunk() { return *receiver->missionsSaveChunk(); }
    // Returns the chunk's own values by reference, so what a test sets here is what the next
    // Load() reads.
    SaveChunk::SavableValues& record() { return chunk().savableValues(); }
    void SaveAndReload() {
        Saving::SaveChunk(chunk());
        StepFrames(1);
        Saving::LoadChunk(chunk());
        StepFrames(1);
    }
    // Raises the load event without reading the store, which keeps stored values from replacing a
    // record edited by hand.
    void Load() { chunk().chunkLoadEvent().Invoke(); }
    // Lists the states in log order, so index i here belongs to index i of LogOrder().
    std::vector<MissionState> States() const {
        std::vector<MissionState> states;
        for (const auto& entry : Missions::missionLog()) states.push_back(entry.missionState);
        return states;
    }
};

TEST_F(MissionChunkTest, ARunningMissionComesBackNotStartedInItsPlaceAndARunningActivityRunsOn) {
    MissionData* done = Mission("Done");
    MissionData* main = Mission("Main");
    MissionData* waiting = Mission("Waiting");
    MissionData* activity = Mission("Activity", MissionType::Passive);
    activity->eventsOnStart.push_back(GameEventTrigger(CountingEvent("activity starts")));
    Missions::CompleteMission(done);
    Missions::GiveMission(waiting);
    Missions::StartMission(main);
    Missions::StartMission(activity);
    // A mission enters the log at the front, so the order is the reverse of the four calls above.
    ASSERT_THAT(LogOrder(), ElementsAre(activity, main, waiting, done));

    Saving::SaveChunk(chunk());
    EXPECT_EQ(record().GetStringArray("ids")->values,
              (std::vector<std::string>{"Activity", "Main", "Waiting", "Done"}));
    // Main is running at this point but is written as 0 (not started), while the running Passive
    // mission keeps its 1. Waiting is 0 and Done is 2.
    EXPECT_EQ(record().GetIntArray("states")->values, (std::vector<int32_t>{1, 0, 0, 2}));
    EXPECT_EQ(record().GetBoolArray("news")->values, (std::vector<bool>{false, false, true, false}));
    // Having no tracked mission is written as the text "null".
    EXPECT_EQ(record().GetString("selectedID"), "null");

    // Forgets the events raised by the first start, so that the check below sees only what the
    // load raises.
    raised.clear();
    EventRecorder starts(Missions::missionStartEvent());
    EventRecorder replaced(Missions::missionsReplacedEvent());
    StepFrames(1);
    Saving::LoadChunk(chunk());
    StepFrames(1);
    EXPECT_THAT(LogOrder(), ElementsAre(activity, main, waiting, done));
    EXPECT_THAT(States(), ElementsAre(MissionState::InProgress, MissionState::NotStarted,
                                      MissionState::NotStarted, MissionState::Complete));
    EXPECT_TRUE(Missions::GetMissionLogEntry(waiting)->isNew);
    MissionInstance* respawned = Missions::GetMissionLogEntry(activity)->missionInstance.Get();
    ASSERT_NE(respawned, nullptr);
    EXPECT_EQ(respawned->currentStep(), activity->missionSteps[0].Get());
    // Main had an instance before the load; coming back as not started, it must be left without
    // one.
    EXPECT_EQ(Missions::GetMissionLogEntry(main)->missionInstance.Get(), nullptr);
    // Respawning the activity raises its start events again and then the begin trigger of its
    // first step, although missionStartEvent stays silent.
    EXPECT_THAT(raised, ElementsAre("activity starts", "ActivityStep0"));
    EXPECT_EQ(starts.count(), 0u) << "a load starts nothing anew";
    EXPECT_EQ(replaced.count(), 1u);
    EXPECT_FALSE(Missions::InMission());
    ASSERT_NE(Missions::GetMissionLogEntry(main)->mapMarker, nullptr) << "the not-started marker is back";
    EXPECT_EQ(MapMarker::allMapMarkers().size(), 2u);  // main and waiting, once each
}

TEST_F(MissionChunkTest, TheSelectionComesBackAndASaveWithoutOneRestoresNone) {
    MissionData* first = Mission("First");
    MissionData* second = Mission("Second", MissionType::Side);
    Missions::GiveMission(first);
    Missions::GiveMission(second);
    Missions::SetSelectedMission(second);
    SaveAndReload();
    EXPECT_EQ(Missions::selectedMission(), second);
    ASSERT_NE(Missions::selectedMissionWaypoint(), nullptr);
    // The waypoint is set up again along with the selection, with the arrow that matches the
    // mission's Side type.
    EXPECT_EQ(Missions::selectedMissionWaypoint()->overrideArrowSprite.Get(),
              globals->sideMissionArrowSprite.Get());

    // The store still holds "Second" from the save above, so this also shows that the new save
    // replaces the old selection.
    Missions::SetSelectedMission(nullptr);
    SaveAndReload();
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    EXPECT_THAT(LogOrder(), ElementsAre(second, first));
}

TEST_F(MissionChunkTest, AMissionTheDatabaseLacksIsNotSavedAndAnIdThatNamesNoneIsDroppedOnLoad) {
    MissionData* kept = Mission("Kept");
    // Created directly and not through Mission(), which would list it in the database; it can
    // still be given and logged.
    auto* unlisted = engine::Assets::Create<MissionData>("Unlisted");
    Missions::GiveMission(kept);
    Missions::GiveMission(unlisted);
    Saving::SaveChunk(chunk());
    EXPECT_EQ(record().GetStringArray("ids")->values, std::vector<std::string>{"Kept"});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "mission \"Unlisted\" is not in the mission database"));

    MissionData* later = Mission("Later");
    // "Retired" at index 1 matches no mission. Its state and new mark must be skipped with it, so
    // that "Kept" still reads index 2 and doesn't slip to index 1.
    record().SetStringArray("ids", std::vector<std::string>{"Later", "Retired", "Kept"});
    record().SetIntArray("states", std::vector<int32_t>{2, 0, 0});
    record().SetBoolArray("news", std::vector<bool>{false, true, true});
    Load();
    // Unlisted was in the log before the load and is gone now: loading replaces the log and
    // doesn't add to it.
    EXPECT_THAT(LogOrder(), ElementsAre(later, kept));
    EXPECT_THAT(States(), ElementsAre(MissionState::Complete, MissionState::NotStarted));
}

struct DamagedCase {
    std::string name;
    std::vector<int32_t> states;
    std::vector<bool> news;
    std::vector<std::string> restored;
    // Part of the warning's text, expected in exactly one message.
    const char* warning;
};

class DamagedMissionChunkTest : public MissionChunkTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedMissionChunkTest, RestoresWhatPairsUpAndWarnsAboutTheRest) {
    const DamagedCase& c = GetParam();
    for (const char* name : {"A", "B", "C"}) Mission(name);
    // Logged before the load but absent from the record, so it must not appear among the restored
    // names.
    Missions::GiveMission(Mission("Stale"));
    record().SetStringArray("ids", std::vector<std::string>{"A", "B", "C"});
    record().SetIntArray("states", c.states);
    record().SetBoolArray("news", c.news);
    Load();
    std::vector<std::string> names;
    for (const MissionData* mission : LogOrder()) names.push_back(mission->name());
    EXPECT_EQ(names, c.restored);
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
    for (const auto& entry : Missions::missionLog()) EXPECT_LE(static_cast<int>(entry.missionState), 2);
}

using veyran::testing::PrintTo;
// Arrays of unequal length are cut to the shortest: 3 ids, 2 states and 3 new marks load two
// entries, A and B. With equal lengths, a state outside 0 to 2 costs only its own entry: {0, 3, 1}
// drops B and keeps A and C.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedMissionChunkTest,
    ::testing::Values(
        DamagedCase{"FewerStates",
                    {0, 2},
                    {true, true, true},
                    {"A", "B"},
                    "\"ids\" holds 3 entries, but \"states\" 2, \"news\" 3"},
        DamagedCase{"FewerNewMarks", {0, 0, 0}, {true}, {"A"}, "only the first 1 entries of each are loaded"},
        DamagedCase{"StateAboveComplete",
                    {0, 3, 1},
                    {true, true, true},
                    {"A", "C"},
                    "\"ids[1]\" (\"B\") is saved with the state 3"},
        DamagedCase{"NegativeState",
                    {-1, 0, 2},
                    {true, true, true},
                    {"B", "C"},
                    "with the state -1, which is none of 0, 1 and 2"}),
    veyran::testing::CaseName());

// Ids the database does not know and repeated ones: each entry is dropped with one warning naming
// the chunk, the entry and what was dropped, and the others load.
TEST_F(MissionChunkTest, UnknownAndRepeatedMissionsAreDroppedWithAWarningEach) {
    for (const char* name : {"A", "B"}) Mission(name);
    record().SetStringArray("ids", std::vector<std::string>{"A", "Gone", "B", "A"});
    // The two entries for A carry different states, 2 and 0, which lets the warning show that the
    // later one was dropped.
    record().SetIntArray("states", std::vector<int32_t>{2, 1, 0, 0});
    record().SetBoolArray("news", std::vector<bool>{false, true, true, true});
    record().SetString("selectedID", "Gone");
    // Leaves only the load's own messages, since the total number of warnings is checked below.
    log.Clear();
    Load();
    std::vector<std::string> names;
    for (const MissionData* mission : LogOrder()) names.push_back(mission->name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    // One each for the unknown id at index 1, the repeated id at index 3 and the unknown
    // selection.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    const std::string where = "SaveChunk \"saving.slot1.missions\": ";
    EXPECT_EQ(
        log.Count(LogLevel::Warning, where + "\"ids[1]\" names \"Gone\", no mission of the database; its "
                                             "entry (state 1) is dropped."),
        1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        where + "\"ids[3]\" repeats the mission \"A\" (state 0); its first entry is kept."),
              1);
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            where + "\"selectedID\" names \"Gone\", no mission of the database; no mission is tracked."),
        1);
}

TEST_F(MissionChunkTest, GivingOrCompletingSavesBothChunksAtOnceAndEachAuthoredEventItsOwn) {
    MissionData* mission = Mission("Errand");
    saves.clear();
    Missions::CompleteMission(mission);  // gives first: two chunk saves
    EXPECT_EQ(saves, (std::vector<std::string>{kMissionsChunk, kCustomValuesChunk, kMissionsChunk,
                                               kCustomValuesChunk}));

    // A receiver with its two authored save events.
    engine::DestroyImmediate(&receiver->gameObject());
    auto* saveCustomValues = engine::Assets::Create<GameEventData>("SaveCustomValues");
    auto* saveMissions = engine::Assets::Create<GameEventData>("SaveMissions");
    // The events are assigned while the object is being built, so the receiver already has them
    // when Instantiate returns; no frame is stepped before they are raised.
    auto* scene = engine::Assets::Create<engine::Prefab>("Game", [&](engine::GameObject& root) {
        auto* authored = root.AddComponent<EventReceiver_Saving>();
        authored->_saveCustomValuesEvent = saveCustomValues;
        authored->_saveMissionsEvent = saveMissions;
    });
    engine::Instantiate(*scene);
    saves.clear();
    GameEventManager::Invoke(saveCustomValues, GameEventInfo());
    EXPECT_EQ(saves, std::vector<std::string>{kCustomValuesChunk});
    GameEventManager::Invoke(saveMissions, GameEventInfo());
    // The list was not cleared in between: the first entry is from the event before, and this one
    // adds only the missions chunk.
    EXPECT_EQ(saves, (std::vector<std::string>{kCustomValuesChunk, kMissionsChunk}));
}

}  // namespace
