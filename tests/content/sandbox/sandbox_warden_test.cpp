/*
 * Plays the Warden's errand twice, accepted and turned down, from one script that differs only in
 * the line inserted at his question. The tests stop the clock between scripted key presses and
 * read the mission log, the current step and the lantern count at each stop. Accepted, the errand
 * goes from absent through two steps to complete; turned down, the lanterns are lit and counted
 * but no mission appears.
 */
#include "content/sandbox/sandbox_warden.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/time.h"
#include "foundation/gameevents/custom_values.h"
#include "sandbox_fixture.h"
#include "story/missions/mission_instance.h"
#include "story/missions/missions.h"

namespace {

using engine::LogLevel;
using State = Missions::MissionState;

// The shipped run from the overworld's forest clearing on: up the road to the Warden, his
// conversation (which puts the hero in front of him, facing him), the turn back up the road and the
// two lanterns beside it. `answer` is typed at the question ("tap key S"
// moves to the second answer; nothing keeps the first).
std::string Script(const std::string& answer) {
    // The inserted line must carry a time after the Return at 22.5 and before the one at 23.6,
    // which confirms the choice; 23.2 fits.
    return "at 17    press key W\n"
           "at 18.75 release key W\n"
           "at 19.3  tap key E\n"
           "at 22.5  tap key Return\n" +
           answer +
           "at 23.6  tap key Return\n"
           "at 26.0  tap key Return\n"
           "at 26.2  mouse-move -112 0\n"
           "at 26.5  press key W\n"
           "at 31.0  release key W\n"
           "at 31.6  tap key E\n"
           "at 32.4  press key W\n"
           "at 37.0  release key W\n"
           "at 37.6  tap key E\n";
}

class SandboxWardenTest : public sandbox_test::SandboxTest {
protected:
    // Only starts the script. StepTo moves the clock, so a test can stop several times within one
    // script.
    void Play(const std::string& text) {
        engine::InputScript script;
        engine::InputScriptError error;
        ASSERT_TRUE(engine::InputScript::Parse(text, "test", script, error));
        engine::Input::PlayScript(std::move(script));
    }
    // `seconds` is a point on the unscaled clock and not a duration; a time already passed steps
    // no frame. Half a frame of tolerance absorbs rounding in the summed time.
    void StepTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    // Null until the mission has been given, which the first test uses as its proof that nothing
    // was handed out early.
    static const Missions::MissionLogEntry* Errand() {
        return Missions::GetMissionLogEntry(veyran::content::WardenMission());
    }
    // Null when there is no log entry and also when the entry has no running instance, as after
    // completion.
    static const MissionStepData* CurrentStep() {
        const Missions::MissionLogEntry* entry = Errand();
        const MissionInstance* instance = entry ? entry->missionInstance.Get() : nullptr;
        return instance ? instance->currentStep() : nullptr;
    }
    std::string Logged() const {
        std::string all;
        for (const engine::LogEntry& entry : log.entries()) all += entry.text + "\n";
        return all;
    }
};

TEST_F(SandboxWardenTest, TalkingToTheWardenGivesTheErrandAndTheLanternsCompleteIt) {
    Play(Script("at 23.2  tap key S\n"));
    // Between the S at 23.2 and the Return at 23.6: the second answer is selected but not yet
    // confirmed.
    StepTo(23.4f);
    EXPECT_TRUE(
        log.Contains(LogLevel::Message, "Warden: \"The road lanterns went out in the storm last night.\""))
        << Logged();
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Warden asks: \"Will you light them again on your way?\""));
    EXPECT_EQ(Errand(), nullptr) << "nothing is given before the answer";

    StepTo(24);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Jory answers \"I will\""));
    ASSERT_NE(Errand(), nullptr) << Logged();
    EXPECT_EQ(Errand()->missionState, State::InProgress);
    const MissionData* mission = veyran::content::WardenMission();
    EXPECT_EQ(CurrentStep(), mission->missionSteps[0].Get());
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Mission log (\"Light the road\" given)"));

    // After the first lantern's E at 31.6 and before the walk to the second begins at 32.4, so
    // exactly one is lit and the errand stands at its second step.
    StepTo(32);
    EXPECT_EQ(CustomValues::GetCustomValue(veyran::content::kLanternsLit), 1);
    EXPECT_EQ(CurrentStep(), mission->missionSteps[1].Get()) << Logged();
    EXPECT_EQ(Errand()->missionState, State::InProgress);

    // Leaves 0.9 seconds after the E at 37.6 for the second lantern to count and the mission to
    // close.
    StepTo(38.5f);
    EXPECT_EQ(CustomValues::GetCustomValue(veyran::content::kLanternsLit), 2);
    ASSERT_NE(Errand(), nullptr);
    EXPECT_EQ(Errand()->missionState, State::Complete) << Logged();
    // The entry stays in the log after completion while its instance is gone, so the final state
    // has to be read from the entry.
    EXPECT_EQ(Errand()->missionInstance.Get(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Message,
                             "Mission log (\"Light the road\" completed): 1. \"Light the road\" complete"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Logged();
}

TEST_F(SandboxWardenTest, TurningHimDownGivesNothingAndTheLanternsOnlyCount) {
    Play(Script(""));
    StepTo(38.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Jory answers \"Not now\"")) << Logged();
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Warden: \"Then mind your step in the dark.\""));
    // The count is a custom value of its own and needs no mission, so it reaches 2 here as in the
    // accepted run.
    EXPECT_EQ(CustomValues::GetCustomValue(veyran::content::kLanternsLit), 2) << "lit all the same";
    // Asks the whole log and not just this errand, so a mission of any other kind would fail too.
    EXPECT_TRUE(Missions::missionLog().empty()) << "the lanterns step and complete only a running errand";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Logged();
}

}  // namespace
