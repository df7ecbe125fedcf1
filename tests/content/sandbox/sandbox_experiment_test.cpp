// The experiment sandbox's script takes Professor Quill's errand and lights both burners with the
// fire stream; the log tells the round begun, both burners lit, each blob scoring both levels, the
// experiment won and the mission complete, in that order.

#include "content/sandbox/sandbox_experiment.h"

#include <gtest/gtest.h>

#include <string>

#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxExperimentTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("experiment.input");
        runtime->Boot(veyran::content::kExperimentSceneName);
    }
};

TEST_F(SandboxExperimentTest, LightingBothBurnersHeatsEveryBlobAndTheRoundsEndCompletesTheMission) {
    PlayTo(56);
    ExpectLoggedInOrder({"Could your fiery friend warm them for me?", "Jory answers \"I will\"",
                         "(\"Heat the professor's goo\" started)", "Experiment: a round begins",
                         "Experiment: a burner is lit", "Experiment: a burner is lit",
                         "Experiment: a blob leaves the pipe; the score is 2",
                         "Experiment: a blob leaves the pipe; the score is 4",
                         "Experiment: the goo is cooked; the experiment is won",
                         "(\"Heat the professor's goo\" completed)"});
    const std::string logged = Logged();
    EXPECT_EQ(log.Count(LogLevel::Message, "Experiment: a round begins"), 1) << "won in the first round";
    EXPECT_EQ(log.Count(LogLevel::Message, "Experiment: the goo is cooked"), 1) << logged;
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << logged;
}

}  // namespace
