/*
 * Boots the arena scene under scripted mouse input and judges the fight by what it leaves behind:
 * log lines, the minigame and cutscene flags, and the coins. PlayTo hands over the script and
 * steps frames up to a given real time, and the checks follow it. Both tests share the scene and
 * differ in input and length: one plays combos, the other no input at all.
 */
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "content/sandbox/sandbox_arena.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/time.h"
#include "progression/economy/coins.h"
#include "progression/saving/save_system_fixture.h"
#include "story/activities/cutscenes.h"
#include "story/activities/minigames.h"

namespace {

using engine::LogLevel;

// The arena's own script: from 6 s on, two light blows and a heavy one every three seconds.
std::string FightScript() {
    std::string script;
    // Fourteen rounds, starting at 6, 9 and so on up to 45 s. The first taps come at 6.0, 6.4 and
    // 7.6 and the last heavy blow at 46.6, so a play to 50 s outlasts the script.
    for (float t = 6; t < 48; t += 3)
        script +=
            fmt::format("at {:.1f} tap mouse left\nat {:.1f} tap mouse left\nat {:.1f} tap mouse right\n", t,
                        t + 0.4f, t + 1.6f);
    return script;
}

class SandboxArenaTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        runtime->Boot("SandboxArena");
    }
    // The loop counts unscaled time, so a freeze of game time cannot stall it. The half frame of
    // slack keeps float rounding in the clock from adding an extra step.
    void PlayTo(const std::string& text, float seconds) {
        engine::InputScript script;
        engine::InputScriptError error;
        ASSERT_TRUE(engine::InputScript::Parse(text, "test", script, error));
        engine::Input::PlayScript(std::move(script));
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
};

TEST_F(SandboxArenaTest, TheHordeSendsBothWavesHisCombosBeatItAndTheCampsCrystalBreaks) {
    PlayTo(FightScript(), 50);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Horde: started, 2 waves"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Horde: wave 1 of 2"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Horde: wave 2 of 2"));
    // The first point of every wave is elite; the second wave is elite throughout.
    EXPECT_EQ(log.Count(LogLevel::Message, "Elite Grunt is defeated"), 4);
    EXPECT_EQ(log.Count(LogLevel::Message, "Right Grunt is defeated"), 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "The horde is beaten"), 1);
    EXPECT_FALSE(Minigames::inMinigame());
    // Its defeat reveals the camp's crystal with a camera cut; his blows, locked on to it, break it.
    EXPECT_TRUE(log.Contains(LogLevel::Message, "The camp's crystal is revealed: its shield drops"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Camera cut to the crystal begins"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Camera cut to the crystal ends"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Jory locks on to Camp Crystal"));
    EXPECT_EQ(log.Count(LogLevel::Message, "The camp's crystal breaks"), 1);
    EXPECT_FALSE(Cutscenes::inCutscene());
    // An exact sum: a reward paid twice, or coins from anywhere else, would fail here.
    EXPECT_EQ(Coins::coins(), veyran::content::kSandboxHordeCoins + veyran::content::kSandboxCrystalCoins);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SandboxArenaTest, AHeroWhoDoesNotFightLeavesTheHordeOnItsFirstWave) {
    // The empty text still has to parse, since PlayTo asserts it.
    PlayTo("", 20);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Horde: wave 1 of 2"));
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Horde: wave 2 of 2"));
    EXPECT_TRUE(Minigames::inMinigame());
    EXPECT_EQ(Coins::coins(), 0);
}

}  // namespace
