/*
 * Checks three components that act on missions without a direct call: a volume that an actor
 * triggers, a switch that shows an object by mission state, and an enforcer that starts logged
 * missions again. Each case builds its component on a fresh game object, changes the log through
 * the static Missions calls, steps time and reads the result back. The components react in later
 * frames, not inside the Missions call, so a check made before stepping would still see the old
 * situation.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/custom_values.h"
#include "player/actor/actor.h"
#include "story/missions/mission_fixture.h"
#include "story/missions/mission_present_object.h"
#include "story/missions/trigger_object_start_mission.h"
#include "story/missions/tutorial_mission_enforcer.h"
#include "support/printers.h"

namespace missions_test {
namespace {

using veyran::testing::PrintTo;

class MissionStartersTest : public MissionsTest {
protected:
    // The batch stays open until the return, so the actor already has its behaviour list, empty
    // here, when the batch closes.
    Actor* MakeActor(const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        engine::CreationBatch batch(world());
        auto* actor = object->AddComponent<Actor>();
        actor->SetActorBehaviours({});
        return actor;
    }

    // The mission travels in the trigger's payload under the key "Mission", so the volume itself
    // needs no knowledge of missions. The delay is in seconds; the default sends without waiting.
    GameEventTrigger StartEvent(MissionData* mission, float delay = 0) {
        GameEventTrigger trigger(globals->missionStartEvent, delay);
        trigger.objects.push_back({"Mission", engine::Ref<engine::Object>(mission)});
        return trigger;
    }
};

// ---- the start volume -----------------------------------------------------------------------------

TEST_F(MissionStartersTest, AVolumeStartsItsMissionAfterTheDelayOncePerActorUntilItLeaves) {
    MissionData* mission = Mission("Errand");
    auto* volume = engine::GameObject::Create("Start")->AddComponent<TriggerObject_StartMission>();
    volume->SetEventTrigger(StartEvent(mission, 0.5f));
    Actor* walker = MakeActor("Walker");
    StepFrames(1);

    // The actor is recorded at once, but the start event waits out its 0.5 s. Until it arrives the
    // mission has no log entry at all, which is less than an entry in NotStarted.
    volume->Trigger(walker);
    EXPECT_EQ(volume->lastActor(), walker) << "the base action ran";
    EXPECT_EQ(Missions::GetMissionLogEntry(mission), nullptr);
    StepSeconds(0.5f + kFrame);
    EXPECT_EQ(StateOf(mission), MissionState::InProgress);

    // Back in NotStarted, a second firing would show as InProgress. The second stepped below is
    // twice the delay, so a late start could not slip past the check.
    Missions::QuitMission(mission);
    volume->Trigger(walker);  // still inside: it does not fire again
    StepSeconds(1);
    EXPECT_EQ(StateOf(mission), MissionState::NotStarted);
    // Resetting for this actor counts as its leaving, after which the same actor can fire the
    // volume again.
    volume->ResetTrigger(walker);
    volume->Trigger(walker);
    StepSeconds(1);
    EXPECT_EQ(StateOf(mission), MissionState::InProgress);
}

// ---- the presence switch --------------------------------------------------------------------------

struct PresenceCase {
    std::string name;
    // The one state in which the marker has to be active; in the others, and without a log entry,
    // it has to be hidden.
    MissionState shownIn;
};

class MissionPresentObjectTest : public MissionStartersTest,
                                 public ::testing::WithParamInterface<PresenceCase> {};

// The object follows the mission through the log, frame by frame: shown exactly while the mission's
// entry is in the wanted state, hidden while it is not in the log at all.
TEST_P(MissionPresentObjectTest, TheObjectIsShownExactlyWhileTheMissionIsInTheWantedState) {
    // Every case walks the same path through the log, so each wanted state is tested both for
    // showing and for hiding. With InProgress wanted, the marker goes hidden, shown, hidden,
    // hidden over the four states visited.
    const MissionState shownIn = GetParam().shownIn;
    MissionData* mission = Mission("Errand");
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    auto* presence = engine::GameObject::Create("Switch")->AddComponent<MissionPresentObject>();
    presence->SetObject(marker);
    presence->SetMissionData(mission);
    presence->SetState(shownIn);
    StepFrames(1);
    EXPECT_FALSE(marker->activeSelf()) << "not in the log";
    EXPECT_FALSE(presence->logEntry().has_value());

    // Steps a frame first, since the switch reads the log once per frame. The ASSERT leaves only
    // the lambda, which is enough to keep the next line from reading an empty optional.
    const auto expectShownIn = [&](MissionState state) {
        StepFrames(1);
        EXPECT_EQ(marker->activeSelf(), state == shownIn) << "with the mission " << static_cast<int>(state);
        ASSERT_TRUE(presence->logEntry().has_value());
        EXPECT_EQ(presence->logEntry()->missionState, state);
    };
    Missions::GiveMission(mission);
    expectShownIn(MissionState::NotStarted);
    Missions::StartMission(mission);
    expectShownIn(MissionState::InProgress);
    Missions::QuitMission(mission);
    expectShownIn(MissionState::NotStarted);
    Missions::CompleteMission(mission);
    expectShownIn(MissionState::Complete);
    // Removing the entry must hide the marker even in the Complete case, where it was visible a
    // moment ago.
    Missions::ClearMissions();
    StepFrames(1);
    EXPECT_FALSE(marker->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(States, MissionPresentObjectTest,
                         ::testing::Values(PresenceCase{"NotStarted", MissionState::NotStarted},
                                           PresenceCase{"InProgress", MissionState::InProgress},
                                           PresenceCase{"Complete", MissionState::Complete}),
                         veyran::testing::CaseName());

// ---- the tutorial enforcer ------------------------------------------------------------------------

class TutorialMissionEnforcerTest : public MissionStartersTest {
protected:
    // Both missions are handed to the enforcer but neither is put in the log, so each case decides
    // what counts as given.
    void SetUp() override {
        MissionStartersTest::SetUp();
        tutorial = Mission("Tutorial");
        thrums = Mission("Thrums", MissionType::Side);
        enforcer = engine::GameObject::Create("Game Rules")->AddComponent<TutorialMissionEnforcer>();
        enforcer->SetTutorialMission(tutorial);
        enforcer->SetTooManyThrumsMission(thrums);
    }
    MissionData* tutorial = nullptr;
    MissionData* thrums = nullptr;
    TutorialMissionEnforcer* enforcer = nullptr;
};

TEST_F(TutorialMissionEnforcerTest,
       AfterFiveSecondsItStartsItsGivenMissionsAgainWheneverTheyStopButGivesNone) {
    Missions::GiveMission(tutorial);
    StepSeconds(4.9f);
    EXPECT_EQ(StateOf(tutorial), MissionState::NotStarted) << "it waits five game seconds first";
    // Now 5.1 s have passed, just beyond the five-second wait.
    StepSeconds(0.2f);
    EXPECT_EQ(StateOf(tutorial), MissionState::InProgress);
    EXPECT_EQ(Missions::GetMissionLogEntry(thrums), nullptr) << "a mission not in the log is left alone";

    // The wait is served only once: from here a single frame is enough for the enforcer to notice
    // a logged mission in NotStarted and start it.
    Missions::QuitMission(tutorial);
    StepFrames(1);
    EXPECT_EQ(StateOf(tutorial), MissionState::InProgress) << "restarted after the quit";
    Missions::GiveMission(thrums);
    StepFrames(1);
    EXPECT_EQ(StateOf(thrums), MissionState::InProgress);

    Missions::CompleteMission(tutorial);
    StepFrames(1);
    EXPECT_EQ(StateOf(tutorial), MissionState::Complete) << "a finished mission stays finished";
}

TEST_F(TutorialMissionEnforcerTest, DuringTheTutorialItTracksTheFirstUnfinishedMissionWhenNothingIsTracked) {
    MissionData* done = Mission("Done");
    MissionData* errand = Mission("Errand");
    MissionData* later = Mission("Later");
    // As a load may leave it: a finished mission ahead of the unfinished ones.
    std::vector<Missions::MissionLogEntry> entries(3);
    // The other two entries keep their default state, which the enforcer takes as unfinished.
    // Neither of its own missions is in this log, so it starts nothing, and no running mission
    // freezes the selection.
    entries[0].missionData = done;
    entries[0].missionState = MissionState::Complete;
    entries[1].missionData = errand;
    entries[2].missionData = later;
    Missions::ReplaceAllMissions(std::move(entries));
    ASSERT_EQ(Missions::selectedMission(), nullptr);
    StepSeconds(5.1f);
    // The first entry is skipped as complete and the search stops at the second, so the third is
    // not reached.
    EXPECT_EQ(Missions::selectedMission(), errand);

    // Once the tutorial is over, a cleared selection stays cleared.
    CustomValues::SetCustomValue("AssistingElder.Complete", 1);
    Missions::SetSelectedMission(nullptr);
    StepFrames(2);
    EXPECT_EQ(Missions::selectedMission(), nullptr);
    CustomValues::SetCustomValue("AssistingElder.Complete", 2);  // not exactly 1: the tutorial lasts
    // The selection is still empty from the clearing above; the changed value alone brings the
    // tracking back.
    StepFrames(1);
    EXPECT_EQ(Missions::selectedMission(), errand);
}

}  // namespace
}  // namespace missions_test
