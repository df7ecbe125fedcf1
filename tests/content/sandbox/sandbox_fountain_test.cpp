// The fountain sandbox's script turns the second block once round its faces with the lever in front
// of the hero, and the log tells each value the turns set.

#include "content/sandbox/sandbox_fountain.h"

#include <gtest/gtest.h>

#include <string>

#include "content/overworld/mountain_fountain.h"
#include "foundation/gameevents/custom_values.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxFountainTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("fountain.input");
        runtime->Boot(veyran::content::kFountainSceneName);
    }
};

// The block wakes on its right face (face 2 of the random start), the first press turns it off it,
// two more turn it round past face 0 and 1, and the fourth brings it back.
TEST_F(SandboxFountainTest, TheLeverTurnsTheSecondBlockOnceRoundItsFaces) {
    PlayTo(6);
    const std::string logged = Logged();
    const int woke = IndexOf("Fountain: Fountain.Block2=1");
    const int off = IndexOf("Fountain: Fountain.Block2=0");
    ASSERT_GE(woke, 0) << logged;
    ASSERT_GT(off, woke) << logged;
    EXPECT_EQ(log.Count(LogLevel::Message, "Fountain: Fountain.Block2=1"), 2) << logged;
    EXPECT_EQ(log.Count(LogLevel::Message, "Fountain: Fountain.Block2=0"), 1) << logged;
    EXPECT_EQ(CustomValues::GetCustomValue(std::string(veyran::content::kMountainFountainBlock) + "2"), 1);
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Fountain: the symbol event"))
        << "three blocks are still to turn";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << logged;
}

}  // namespace
