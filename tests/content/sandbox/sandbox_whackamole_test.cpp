// The whack-a-mole sandbox's script takes the gardener's errand and walks the hero into the mole
// garden; the log tells the mission started, the mole ducking three times, rising again between, the
// win and the mission complete.

#include "content/sandbox/sandbox_whackamole.h"

#include <gtest/gtest.h>

#include <string>

#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxWhackamoleTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("whackamole.input");
        runtime->Boot(veyran::content::kWhackamoleSceneName);
    }
};

TEST_F(SandboxWhackamoleTest, TakingTheErrandAndWalkingIntoTheGardenWhacksTheMoleThreeTimesAndWins) {
    PlayTo(24);
    ExpectLoggedInOrder({"Jory answers \"I will\"", "(\"Whack the garden mole\" started)",
                         "Whack-a-mole: whack 1", "Whack-a-mole: the mole pops up", "Whack-a-mole: whack 2",
                         "Whack-a-mole: the mole pops up", "Whack-a-mole: whack 3", "Whack-a-mole: won",
                         "(\"Whack the garden mole\" completed)"});
    const std::string logged = Logged();
    EXPECT_EQ(log.Count(LogLevel::Message, "Whack-a-mole: won"), 1) << logged;
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << logged;
}

}  // namespace
