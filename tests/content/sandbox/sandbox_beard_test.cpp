// The beard sandbox's script walks the hero up to Old Bram, takes his errand and pours at the three
// stations; the log tells the mission started, each station grown and moved on, the beard grown and
// the mission complete, in that order.

#include "content/sandbox/sandbox_beard.h"

#include <gtest/gtest.h>

#include <string>

#include "sandbox_fixture.h"
#include "story/activities/cutscenes.h"

namespace {

using engine::LogLevel;

class SandboxBeardTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("beard.input");
        runtime->Boot(veyran::content::kBeardSceneName);
    }
};

TEST_F(SandboxBeardTest, TakingBramsErrandAndPouringAtEachStationGrowsTheBeardAndCompletesTheMission) {
    PlayTo(24);
    ExpectLoggedInOrder({"Will you pour my tonic on and grow it back?", "Jory answers \"I will\"",
                         "Grow Bram's beard", "Beard: station 1 has grown",
                         "Beard: the camera moves to station 2", "Beard: station 2 has grown",
                         "Beard: the camera moves to station 3", "Beard: station 3 has grown",
                         "(\"Grow Bram's beard\" completed)", "Beard: Bram's beard is grown"});
    const std::string logged = Logged();
    EXPECT_EQ(log.Count(LogLevel::Message, "Beard: Bram's beard is grown"), 1) << logged;
    // The press that ends the scene does not open his conversation again: he has nothing more to offer.
    EXPECT_EQ(log.Count(LogLevel::Message, "My beard went up in one puff."), 1) << logged;
    EXPECT_FALSE(Cutscenes::inCutscene()) << "the scene gives the cutscene flag back";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << logged;
}

}  // namespace
