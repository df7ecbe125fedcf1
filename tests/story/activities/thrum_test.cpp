/*
 * Checks the Thrum puzzle doors on two levels. The first group calls the static progress functions
 * directly and follows their effect into the region counters, the stored save record, a reload
 * after a relaunch and the state of a door's map point. The second group builds door components in
 * a world: using a door sends the start and scene change events and creates a room, and finishing
 * or abandoning that room sends the player back out. Progress, the current room and the door last
 * entered are static state, so a test reads results there instead of from the door. Both groups
 * initialize Thrum before PointsOfInterest.
 */
#include "story/activities/thrum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/position_data.h"
#include "progression/economy/points_of_interest.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/save_system_fixture.h"
#include "story/activities/event_receiver_lord_thrum_puzzle.h"
#include "story/activities/thrum_door.h"
#include "story/activities/thrum_door_data.h"
#include "story/activities/thrum_door_database.h"
#include "story/activities/thrum_puzzle.h"
#include "story/missions/mission_fixture.h"
#include "support/game_event_recorder.h"

namespace {

using engine::LogLevel;
using missions_test::GameEventData;
using missions_test::GameEventInfo;
using missions_test::GameEventManager;
using MissionZone = Thrum::MissionZone;
using POIState = PointOfInterest::POIState;
using veyran::testing::GameEventRecorder;

// The chunk id as the save event reports it; the file in the slot carries the same name with
// ".sav" added.
const std::string kThrumChunk = "saving.slot1.thrum";

// ---- Progress and its save chunk -----------------------------------------------------------------

class ThrumProgressTest : public veyran::testing::SaveSystemTest {
protected:
    // The start-up lives in Launch so that a test can run it a second time after Relaunch.
    void SetUp() override {
        SaveSystemTest::SetUp();
        Launch();
    }
    // Brings up one run of the game: save system, progress, map points, save counter and door
    // table. Each call creates a new table and a new forest door and replaces both pointers, so a
    // door pointer copied before a relaunch is not the one the new table holds.
    void Launch() {
        StartSaveSystem();
        Thrum::Initialize();
        PointsOfInterest::Initialize();
        StepFrames(1);
        ASSERT_NE(Saving::activeSlot(), nullptr);
        // Counts only the progress chunk. Saves of other chunks, such as the map points, pass
        // through the same event and must not disturb the counts the tests compare.
        Saving::saveEvent().AddListener(
            Corvo::Common::Utility::Listener<std::string>([this](const std::string& id) {
                if (id == kThrumChunk) ++thrumSaves;
            }));
        database = engine::Assets::Create<ThrumDoorDatabase>("ThrumDoorDatabase");
        forestDoor = DoorData("ForestDoor", "door.forest", MissionZone::Forest);
    }
    // Puts the id into both the asset and its table entry, so that lookups by id and by door
    // agree. The table must already exist. The position (4, 0, 8) is the one the map point is
    // expected to report after a reload.
    ThrumDoorData* DoorData(const std::string& name, const std::string& id, MissionZone zone) {
        auto* data = engine::Assets::Create<ThrumDoorData>(name);
        data->id = id;
        data->zone = zone;
        data->worldPosition = {4, 0, 8};
        database->databaseEntries.push_back({id, data});
        return data;
    }
    // The "thrum" record as the file holds it.
    SaveChunk::SavableValues StoredRecord() const {
        const auto files = SaveFiles();
        const auto file = files.find("saving.slot1.thrum.sav");
        std::string error;
        std::vector<std::string> notes;
        // A missing file is parsed as empty text. If parsing fails, the expectation reports the
        // error and an empty record is returned, so the caller never dereferences an absent value.
        auto record =
            SaveChunk::SavableValues::FromJson(file == files.end() ? "" : file->second, error, notes);
        EXPECT_TRUE(record.has_value()) << error;
        return record.value_or(SaveChunk::SavableValues{});
    }
    // The order is forest, mountain, city, and the expected lists depend on it: {1, 0, 1} means
    // one forest door and one city door.
    static std::vector<int32_t> Counters() {
        return {Thrum::DoorsCompleteInRegion(MissionZone::Forest),
                Thrum::DoorsCompleteInRegion(MissionZone::Mountain),
                Thrum::DoorsCompleteInRegion(MissionZone::City)};
    }

    // Launch does not reset this, so within one test it adds up over relaunches.
    int thrumSaves = 0;
    ThrumDoorDatabase* database = nullptr;
    // The one door in the table by default; set anew by each Launch.
    ThrumDoorData* forestDoor = nullptr;
};

// One zone with what a single completion in it should do to the three counters.
struct ZoneCase {
    const char* name;
    MissionZone zone;
    std::vector<int32_t> counters;  // forest, mountain, city after one completion
    // The region's total number of doors, checked before anything is completed, so it does not
    // depend on progress.
    int32_t doorsInRegion;
};

class ThrumZoneTest : public ThrumProgressTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ThrumZoneTest, ACompletionCountsOnlyTowardItsRegionAndARepeatChangesAndSavesNothing) {
    const ZoneCase& zone = GetParam();
    EXPECT_EQ(Thrum::DoorsInRegion(zone.zone), zone.doorsInRegion);
    // Completing goes straight to complete: the id is not added to the seen doors on the way.
    Thrum::CompleteDoor("door.a", zone.zone);
    EXPECT_TRUE(Thrum::IsDoorComplete("door.a"));
    EXPECT_FALSE(Thrum::IsDoorSeen("door.a"));
    EXPECT_EQ(Counters(), zone.counters);
    // Neutral and Tutorial report 0 even in the cases that complete a door in those very zones;
    // the id is listed as complete, but no region counts it.
    EXPECT_EQ(Thrum::DoorsCompleteInRegion(MissionZone::Neutral), 0);
    EXPECT_EQ(Thrum::DoorsCompleteInRegion(MissionZone::Tutorial), 0);
    // One save is expected in the uncounted zones too, because the new id alone is progress worth
    // storing.
    EXPECT_EQ(thrumSaves, 1);

    // The id alone decides what is a repeat. In the Mountain case the counters stay {0, 1, 0}
    // although the last call names Forest.
    Thrum::CompleteDoor("door.a", zone.zone);
    Thrum::CompleteDoor("door.a", MissionZone::Forest);  // another zone for the same id counts nothing either
    EXPECT_EQ(Thrum::completedDoors(), std::vector<std::string>{"door.a"});
    EXPECT_EQ(Counters(), zone.counters);
    EXPECT_EQ(thrumSaves, 1);
}

// The value 9 stands for a zone outside the enumeration: its door is still recorded, while the
// region total and the counters stay at 0. The names become part of the test names, so they must
// be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Zones, ThrumZoneTest,
                         ::testing::Values(ZoneCase{"Forest", MissionZone::Forest, {1, 0, 0}, 6},
                                           ZoneCase{"Mountain", MissionZone::Mountain, {0, 1, 0}, 5},
                                           ZoneCase{"City", MissionZone::City, {0, 0, 1}, 4},
                                           ZoneCase{"Neutral", MissionZone::Neutral, {0, 0, 0}, 0},
                                           ZoneCase{"Tutorial", MissionZone::Tutorial, {0, 0, 0}, 0},
                                           ZoneCase{"OutOfRange", static_cast<MissionZone>(9), {0, 0, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Seeing and completing are separate lists, so a seen door does not count as complete, and the
// second call has nothing new to save.
TEST_F(ThrumProgressTest, SeeingADoorAddsItOnceAndSavesOnce) {
    Thrum::SeeDoor("door.b");
    Thrum::SeeDoor("door.b");
    EXPECT_TRUE(Thrum::IsDoorSeen("door.b"));
    EXPECT_FALSE(Thrum::IsDoorComplete("door.b"));
    EXPECT_EQ(Thrum::seenDoors(), std::vector<std::string>{"door.b"});
    EXPECT_EQ(thrumSaves, 1);
}

TEST_F(ThrumProgressTest, TheProgressAndTheDoorsMapPointSurviveARelaunchInOrder) {
    Thrum::CompleteDoor("door.city", MissionZone::City);
    Thrum::CompleteDoor("door.forest", MissionZone::Forest);
    // A neutral door joins the completed list but no counter, which is why three ids below go with
    // counters that add up to two.
    Thrum::CompleteDoor("door.hub", MissionZone::Neutral);
    Thrum::SeeDoor("door.mountain");
    // The forest door is already complete here, so its point takes that state, and the explicit
    // save then writes the points to their own chunk.
    PointsOfInterest::AddOrUpdatePOI(forestDoor);
    PointsOfInterest::SavePointsOfInterest();

    // Reads the file before the relaunch, which separates a wrong write from a wrong load: if
    // these checks pass and the later ones fail, the loading side is at fault.
    const SaveChunk::SavableValues stored = StoredRecord();
    EXPECT_EQ(stored.GetStringArray(Thrum::kCompletedName)->values,
              (std::vector<std::string>{"door.city", "door.forest", "door.hub"}));
    EXPECT_EQ(stored.GetStringArray(Thrum::kSeenName)->values, std::vector<std::string>{"door.mountain"});
    EXPECT_EQ(stored.GetInt(Thrum::kForestName), 1);
    EXPECT_EQ(stored.GetInt(Thrum::kMountainName), 0);
    EXPECT_EQ(stored.GetInt(Thrum::kCityName), 1);

    // A new launch starts with empty progress until the slot is loaded. The check in between
    // proves that the values after the load come from the file and are not left over in static
    // state.
    Relaunch();
    Launch();
    EXPECT_TRUE(Thrum::completedDoors().empty());
    Saving::LoadActiveSlot();
    EXPECT_EQ(Thrum::completedDoors(), (std::vector<std::string>{"door.city", "door.forest", "door.hub"}));
    EXPECT_EQ(Thrum::seenDoors(), std::vector<std::string>{"door.mountain"});
    EXPECT_EQ(Counters(), (std::vector<int32_t>{1, 0, 1}));
    // The map finds the saved door again through the door table (the table is the new launch's).
    ASSERT_EQ(PointsOfInterest::currentPointsOfInterest().size(), 1u);
    const PointOfInterest& point = PointsOfInterest::currentPointsOfInterest().front();
    EXPECT_EQ(point.poiType, PointOfInterestType::ThrumDoor);
    // Launch has replaced forestDoor, so this compares with the new asset; the point can only
    // match if it was resolved by id and not by the old pointer.
    EXPECT_EQ(point.poiDataObject.Get(), forestDoor);
    EXPECT_EQ(point.poiState, POIState::Complete);
    EXPECT_EQ(point.GetWorldPosition(), engine::Vector3(4, 0, 8));
}

TEST_F(ThrumProgressTest, ALoadTakesTheCountersAsStoredKeepsEachIdOnceAndReadsAbsentKeysAsEmpty) {
    SaveChunk::SavableValues edited;
    // The record contradicts itself on purpose: two distinct completed ids, a mountain counter of
    // 5, and no entry for the seen doors, forest or city.
    edited.SetStringArray(Thrum::kCompletedName, std::vector<std::string>{"door.a", "door.a", "door.b"});
    edited.SetInt(Thrum::kMountainName, 5);
    Relaunch();
    // Written between Relaunch and Launch so that the edited file is in place before the save
    // system starts again.
    WriteSaveFile("saving.slot1.thrum", edited.ToJson());
    Launch();
    Saving::LoadActiveSlot();
    EXPECT_EQ(Thrum::completedDoors(), (std::vector<std::string>{"door.a", "door.b"}));
    EXPECT_TRUE(Thrum::seenDoors().empty());
    // The counter stays 5 and is not recomputed from the two ids that remain; the absent forest
    // and city entries read as 0.
    EXPECT_EQ(Counters(), (std::vector<int32_t>{0, 5, 0}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "repeats \"door.a\""), 1);
}

TEST_F(ThrumProgressTest, TheReturnToTheMenuEmptiesTheProgress) {
    Thrum::CompleteDoor("door.a", MissionZone::City);
    Thrum::SeeDoor("door.b");
    // The event alone must clear both lists and the counters, since they are static and would
    // otherwise carry over into the next game.
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_TRUE(Thrum::completedDoors().empty());
    EXPECT_TRUE(Thrum::seenDoors().empty());
    EXPECT_EQ(Counters(), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(ThrumProgressTest, TheDoorTableFindsDoorsBothWaysAndAnswersNoneForTheUnknown) {
    EXPECT_EQ(database->GetThrumDoorFromID("door.forest"), forestDoor);
    EXPECT_EQ(database->GetIDFromThrumDoor(forestDoor), "door.forest");
    EXPECT_EQ(database->GetThrumDoorFromID("door.moon"), nullptr);
    EXPECT_EQ(database->GetIDFromThrumDoor(nullptr), std::nullopt);
    // This door exists as an asset but was not entered in the table, so the reverse lookup answers
    // with no value, just as for null.
    EXPECT_EQ(database->GetIDFromThrumDoor(engine::Assets::Create<ThrumDoorData>("Stray")), std::nullopt);
}

// The state is worked out from the progress when the point is added or updated, so each step
// updates it again after changing the progress. At the last step the door is both seen and
// complete, and complete wins.
TEST_F(ThrumProgressTest, ADoorsMapPointIsCompleteThenDiscoveredThenUndiscovered) {
    PointsOfInterest::AddOrUpdatePOI(forestDoor);
    EXPECT_EQ(PointsOfInterest::Find(forestDoor)->poiState, POIState::Undiscovered);
    Thrum::SeeDoor("door.forest");
    PointsOfInterest::AddOrUpdatePOI(forestDoor);
    EXPECT_EQ(PointsOfInterest::Find(forestDoor)->poiState, POIState::Discovered);
    Thrum::CompleteDoor("door.forest", MissionZone::Forest);
    PointsOfInterest::AddOrUpdatePOI(forestDoor);
    EXPECT_EQ(PointsOfInterest::Find(forestDoor)->poiState, POIState::Complete);
}

// ---- Doors, rooms and receivers ------------------------------------------------------------------

class ThrumDoorTest : public missions_test::MissionsTest {
protected:
    // Points the global events at recorders, so that what a door or room sends can be counted and
    // its payload read.
    void SetUp() override {
        MissionsTest::SetUp();
        Thrum::Initialize();
        PointsOfInterest::Initialize();
        globals->changeSceneEvent = changes.event();
        globals->thrumStartEvent = starts.event();
        start = engine::Assets::Create<PositionData>("PuzzleStart", engine::Vector3(1, 0, 2), 90);
        back = engine::Assets::Create<PositionData>("DoorStep", engine::Vector3(7, 0, 9), 180);
        // The function runs when a room is created from the template, and it hands the room the
        // position to return to. It captures the fixture and reads its member at that moment.
        room = engine::Assets::Create<engine::Prefab>("Room", [this](engine::GameObject& root) {
            root.AddComponent<ThrumPuzzle>()->SetDoorPosition(back);
        });
    }

    // Builds a door with all it needs to open: room template, start position and mission popup.
    // Tests then change the single thing they are about.
    ThrumDoor* Door(const std::string& id, MissionZone zone) {
        auto* door = engine::GameObject::Create("Door " + id)->AddComponent<ThrumDoor>();
        door->SetUniqueID(id);
        door->SetZone(zone);
        door->SetPuzzlePrefab(room);
        door->SetPuzzleStartPosition(start);
        door->SetInMissionPopup({popup.Send()});
        return door;
    }
    // Searches the world itself, so a room is found as soon as it is created, even before it has
    // become the current one.
    static std::vector<ThrumPuzzle*> Rooms() {
        return engine::Runtime::Current().world().FindObjectsOfType<ThrumPuzzle>();
    }

    GameEventRecorder changes{"ChangeScene"};
    GameEventRecorder starts{"ThrumStart"};
    GameEventRecorder popup{"InMissionPopup"};
    // The start position goes with the change into the puzzle scene, the other with the change
    // back to the overworld; different values keep the two apart.
    PositionData* start = nullptr;
    PositionData* back = nullptr;
    engine::Prefab* room = nullptr;
};

TEST_F(ThrumDoorTest, TheDoorShowsItsDifficultySignUntilItsIdIsCompleteAndThenTheCompletedDoor) {
    ThrumDoor* door = Door("door.a", MissionZone::Forest);
    auto* done = engine::GameObject::Create("Completed");
    auto* open = engine::GameObject::Create("Incomplete");
    auto* sign = engine::GameObject::Create("Sign")->AddComponent<engine::Animator>();
    std::vector<engine::Ref<engine::RuntimeAnimatorController>> signs;
    // The order matters because the difficulty selects the sign by position: Hard is expected to
    // give the third entry, index 2.
    for (const char* name : {"Easy", "Medium", "Hard"})
        signs.emplace_back(engine::Assets::Create<engine::AnimatorController>(name));
    door->SetDoorLooks(done, open);
    door->SetSign(sign, signs);
    door->SetDifficulty(ThrumDoor::Difficulty::Hard);
    StepFrames(1);
    EXPECT_FALSE(done->activeSelf());
    EXPECT_TRUE(open->activeSelf());
    EXPECT_EQ(sign->runtimeAnimatorController(), signs[2].Get());

    Thrum::CompleteDoor("door.a", MissionZone::Forest);
    // Nothing tells the door about the completion; it picks up the new progress within the next
    // frame.
    StepFrames(1);
    EXPECT_TRUE(done->activeSelf());
    EXPECT_FALSE(open->activeSelf());

    // A difficulty without a sign is an authoring slip: said once, the look otherwise kept.
    ThrumDoor* unsigned_ = Door("door.b", MissionZone::City);
    unsigned_->SetSign(sign, {});
    StepFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no sign controller"), 1);
}

TEST_F(ThrumDoorTest, UsingTheDoorStartsThePuzzleChangesToThePuzzleSceneAndCreatesTheRoom) {
    ThrumDoor* door = Door("door.a", MissionZone::Mountain);
    // The events and the room are checked without stepping a frame, so all of it must happen
    // inside this call. No interacting object is needed.
    door->TryInteract(nullptr);
    EXPECT_EQ(starts.count(), 1u);
    ASSERT_EQ(changes.count(), 1u);
    EXPECT_EQ(changes.last().GetString("SceneName"), "LordThrum");
    EXPECT_EQ(changes.last().GetObject("NewPosition"), start);
    ASSERT_EQ(Rooms().size(), 1u);
    EXPECT_EQ(Rooms()[0]->transform().position(), engine::Vector3(-50, 0, -50));
    // The door leaves its id and zone in static state, where a room without door data finds them
    // when it is finished.
    EXPECT_EQ(ThrumDoor::currentID(), "door.a");
    EXPECT_EQ(ThrumDoor::currentZone(), MissionZone::Mountain);
    EXPECT_EQ(popup.count(), 0u);

    StepFrames(1);  // the room starts
    // The room becomes current, and the in-puzzle value 1, when it starts; tests that use the
    // current room therefore step a frame after entering.
    EXPECT_EQ(ThrumPuzzle::current(), Rooms()[0]);
    EXPECT_EQ(CustomValues::GetCustomValue(ThrumPuzzle::kInPuzzleValue), 1);
}

// The four cases cover every combination of the two flags: the door opens unless a mission is
// running and the door is not meant for missions.
struct MissionRuleCase {
    const char* name;
    bool inMission;
    bool canInteractInMission;
    bool opens;
};

class ThrumDoorMissionTest : public ThrumDoorTest, public ::testing::WithParamInterface<MissionRuleCase> {};

// A running mission keeps the door shut, showing its popup, unless the door is meant for missions.
TEST_P(ThrumDoorMissionTest, TheDoorOpensOutsideMissionsAndInsideOnlyWhenMeantFor) {
    if (GetParam().inMission) Missions::StartMission(Mission("Main"));
    // Stops the case if the mission did not start as planned, since the results below would then
    // say nothing about the rule.
    ASSERT_EQ(Missions::InMission(), GetParam().inMission);
    ThrumDoor* door = Door("door.a", MissionZone::City);
    door->SetCanInteractInMission(GetParam().canInteractInMission);
    door->TryInteract(nullptr);
    // The outcomes exclude each other: either one scene change, one start and one room without a
    // popup, or one popup and none of the rest.
    EXPECT_EQ(changes.count(), GetParam().opens ? 1u : 0u);
    EXPECT_EQ(starts.count(), GetParam().opens ? 1u : 0u);
    EXPECT_EQ(Rooms().size(), GetParam().opens ? 1u : 0u);
    EXPECT_EQ(popup.count(), GetParam().opens ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Rule, ThrumDoorMissionTest,
                         ::testing::Values(MissionRuleCase{"Free", false, false, true},
                                           MissionRuleCase{"FreeMissionDoor", false, true, true},
                                           MissionRuleCase{"InMission", true, false, false},
                                           MissionRuleCase{"InMissionMissionDoor", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThrumDoorTest, ADoorWithoutARoomSaysSoOnceAndStaysShut) {
    ThrumDoor* door = Door("door.a", MissionZone::City);
    // The template is needed before anything is sent: with none set, neither try may start the
    // puzzle or change the scene, or the player would arrive without a room.
    door->SetPuzzlePrefab(nullptr);
    door->TryInteract(nullptr);
    door->TryInteract(nullptr);
    EXPECT_EQ(changes.count(), 0u);
    EXPECT_EQ(starts.count(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no puzzle room template"), 1);
}

TEST_F(ThrumDoorTest, ADoorWithDataLooksByTheDataIdButEntersWithItsOwnAndTheRoomCompletesTheData) {
    auto* data = engine::Assets::Create<ThrumDoorData>("DoorData");
    data->id = "door.data";
    data->zone = MissionZone::Forest;
    // The door's own id and zone differ from those in the data, so each check below shows which of
    // the two was used.
    ThrumDoor* door = Door("", MissionZone::City);
    door->SetThrumDoorData(data);
    EXPECT_EQ(door->uniqueID(), "door.data");
    room = engine::Assets::Create<engine::Prefab>("DataRoom", [this, data](engine::GameObject& root) {
        auto* puzzle = root.AddComponent<ThrumPuzzle>();
        puzzle->SetDoorPosition(back);
        puzzle->SetThrumDoorData(data);
    });
    door->SetPuzzlePrefab(room);
    door->TryInteract(nullptr);
    EXPECT_EQ(ThrumDoor::currentID(), "");
    StepFrames(1);
    // Drops the scene change from entering, so that the single one counted below is the way out.
    changes.clear();

    // The room credits the door in its own data, so Forest goes to 1 and City, the zone set on the
    // door, stays at 0.
    ThrumPuzzle::current()->FinishPuzzle();
    EXPECT_EQ(Thrum::completedDoors(), std::vector<std::string>{"door.data"});
    EXPECT_EQ(Thrum::DoorsCompleteInRegion(MissionZone::Forest), 1);
    EXPECT_EQ(Thrum::DoorsCompleteInRegion(MissionZone::City), 0);
    ASSERT_NE(PointsOfInterest::Find(data), nullptr);
    EXPECT_EQ(PointsOfInterest::Find(data)->poiState, POIState::Complete);
    // The map points are the last chunk saved, after the completed door has been recorded.
    EXPECT_EQ(saves.back(), "saving.slot1.poi");
    // Then the way back out, at the door.
    ASSERT_EQ(changes.count(), 1u);
    EXPECT_EQ(changes.last().GetString("SceneName"), "Overworld");
    EXPECT_EQ(changes.last().GetObject("NewPosition"), back);
    EXPECT_EQ(CustomValues::GetCustomValue(ThrumPuzzle::kInPuzzleValue), 0);
}

TEST_F(ThrumDoorTest, TheLoadReceiverCreatesTheNamedRoomWhereDoorsDoAndNothingWithoutOne) {
    auto* load = engine::Assets::Create<GameEventData>("LoadRoom");
    engine::GameObject* owner = engine::GameObject::Create("Receivers");
    owner->AddComponent<EventReceiver_LoadLordThrumPuzzle>()->SetGameEvent(load);
    // An event without a room in its payload must be ignored, not fail; the same receiver then
    // handles the next event normally.
    GameEventManager::Invoke(load, GameEventInfo{});
    EXPECT_TRUE(Rooms().empty());
    GameEventInfo payload;
    payload.PutObject("RegionPrefab", room);
    GameEventManager::Invoke(load, payload);
    ASSERT_EQ(Rooms().size(), 1u);
    EXPECT_EQ(Rooms()[0]->transform().position(), engine::Vector3(-50, 0, -50));
}

struct ReceiverCase {
    const char* name;
    bool finish;  // else abandon
};

class ThrumReceiverTest : public ThrumDoorTest, public ::testing::WithParamInterface<ReceiverCase> {};

// Runs the same course for both receivers: an event with no room has no effect, then one inside a
// room fires the triggers and leaves.
TEST_P(ThrumReceiverTest, OnlyWhileARoomIsCurrentItsTriggersRunAndTheRoomIsLeft) {
    auto* event = engine::Assets::Create<GameEventData>("RoomEvent");
    GameEventRecorder triggers("ReceiverTriggers");
    engine::GameObject* owner = engine::GameObject::Create("Receivers");
    if (GetParam().finish) {
        auto* receiver = owner->AddComponent<EventReceiver_LordThrumPuzzleFinish>();
        receiver->SetGameEvent(event);
        receiver->_triggers = {triggers.Send()};
    } else {
        auto* receiver = owner->AddComponent<EventReceiver_LordThrumPuzzleAbandon>();
        receiver->SetGameEvent(event);
        receiver->_triggers = {triggers.Send()};
    }
    GameEventManager::Invoke(event, GameEventInfo{});
    EXPECT_EQ(triggers.count(), 0u);
    EXPECT_EQ(changes.count(), 0u);

    Door("door.a", MissionZone::City)->TryInteract(nullptr);
    // The room has to start before it counts as current; without this frame the receiver would
    // find none, as in the first call.
    StepFrames(1);
    changes.clear();
    GameEventManager::Invoke(event, GameEventInfo{});
    EXPECT_EQ(triggers.count(), 1u);
    ASSERT_EQ(changes.count(), 1u);
    EXPECT_EQ(changes.last().GetString("SceneName"), "Overworld");
    // Both ways out reset the in-puzzle value; only the credit for the door differs between them.
    EXPECT_EQ(CustomValues::GetCustomValue(ThrumPuzzle::kInPuzzleValue), 0);
    // A room without door data completes the door last entered, and only when finished.
    EXPECT_EQ(Thrum::IsDoorComplete("door.a"), GetParam().finish);
    // The zone also comes from the door last entered: City reaches 1 after finishing and stays 0
    // after abandoning.
    EXPECT_EQ(Thrum::DoorsCompleteInRegion(MissionZone::City), GetParam().finish ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Receivers, ThrumReceiverTest,
                         ::testing::Values(ReceiverCase{"Finish", true}, ReceiverCase{"Abandon", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
