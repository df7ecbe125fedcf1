/*
 * Plays the hero's way over the windy pass and up into the snow in one run, then checks it twice
 * over. The log must tell the gust, the shelter and the snowfall in order, and his final position
 * must show both the climb and the sideways push.
 */
#include "content/sandbox/sandbox_wind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/overworld/mountain_pass.h"
#include "engine/scene/game_object.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxWindTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("wind.input");
        runtime->Boot(veyran::content::kWindSceneName);
    }
};

TEST_F(SandboxWindTest, TheHeroIsBlownAcrossThePassShelteredByTheRockAndClimbsIntoTheSnow) {
    PlayTo(16);
    const std::string logged = Logged();
    const std::vector<std::string> steps = {
        "The players enter The Windy Pass (Mountain)",
        "The wind over the pass gusts",
        "Jory is blown across the pass",
        "Jory shelters from the wind behind the rock",
        "Light snow falls around Jory",
        "Heavy snow falls around Jory",
    };
    ExpectLoggedInOrder(steps);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0) << logged;

    // Up on the shoulder, pushed to the left of where he set off.
    const engine::GameObject* hero = engine::GameObject::Find(veyran::content::kWindHeroName);
    ASSERT_NE(hero, nullptr);
    // This bound and the height come from the pass's own constants, so they follow when the pass
    // is reshaped; the sideways limit below is a fixed number.
    EXPECT_GT(hero->transform().position().z, veyran::content::kPassSlopeToZ);
    EXPECT_GT(hero->transform().position().y, veyran::content::kSnowHeavyHeight);
    // Asks for more than a full unit to the left, so a slight drift does not count as being blown
    // across.
    EXPECT_LT(hero->transform().position().x, -1);
}

}  // namespace
