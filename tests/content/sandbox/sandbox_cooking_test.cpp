// The cooking sandbox's script takes Grubble's errand and cooks three new recipes: the log tells
// each one filled, poured, lit and rewarded in that order, then the win, the closing answer and the
// mission complete.

#include "content/sandbox/sandbox_cooking.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/gameevents/custom_values.h"
#include "sandbox_fixture.h"
#include "story/activities/boglings_monster_mash.h"

namespace {

using engine::LogLevel;

class SandboxCookingTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("cooking.input");
        runtime->Boot(veyran::content::kCookingSceneName);
    }
};

TEST_F(SandboxCookingTest, ThreeNewRecipesCookedOverThePotsFireWinAndCompleteTheMission) {
    PlayTo(70);
    ExpectLoggedInOrder({"Will you cook three new stews for us?",
                         "Jory answers \"I will\"",
                         "\"The Boglings' stew\" in progress",
                         "Cooking: a bucket waits",
                         "Cooking: the bucket is lifted",
                         "Cooking: the bucket holds \"01\"",
                         "Cooking: \"01\" is poured into the pot",
                         "In it goes! Now the fire, quick!",
                         "Cooking: the pot's fire is lit",
                         "Cooking: a new recipe \"01\", 1 of 3",
                         "Cooking: the pot gives 3 coins",
                         "Cooking: the bucket is lifted",
                         "Cooking: the bucket holds \"001\"",
                         "Cooking: \"001\" is poured into the pot",
                         "Cooking: a new recipe \"001\", 2 of 3",
                         "Cooking: the pot gives 5 coins",
                         "Cooking: the bucket holds \"011\"",
                         "Cooking: \"011\" is poured into the pot",
                         "Cooking: a new recipe \"011\", 3 of 3",
                         "Three new stews! The whole bog eats tonight.",
                         "Cooking: won",
                         "Jory answers \"I'm done\"",
                         "(\"The Boglings' stew\" completed)"});
    const std::string logged = Logged();
    EXPECT_EQ(log.Count(LogLevel::Message, "Cooking: won"), 1) << logged;
    EXPECT_EQ(log.Count(LogLevel::Message, "Cooking: the pot gives"), 2) << "the win gives no coins\n"
                                                                         << logged;
    // The mission's end removes the game: a won game keeps its value, and carrying no longer counts.
    EXPECT_EQ(CustomValues::GetCustomValue(BoglingsMonsterMash::kGameValue), 2);
    EXPECT_FALSE(BoglingsMonsterMash::monsterMashActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << logged;
}

}  // namespace
