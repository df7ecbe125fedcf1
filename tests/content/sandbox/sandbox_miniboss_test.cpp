/*
 * Plays the miniboss sandbox from its shipped script and follows the fight through the log, from
 * waking to defeat. After 18 seconds it checks the messages in order, then what the fight leaves
 * behind: the counter, the aggro state and the little form.
 */
#include "content/sandbox/sandbox_miniboss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/bosses/miniboss.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/custom_values.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxMinibossTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("miniboss.input");
        runtime->Boot(veyran::content::kMinibossSceneName);
    }
};

TEST_F(SandboxMinibossTest, HisBlowsBreakBothCrystalsAndTheMinibossShrinksIntoItsLittleFormAndIsDefeated) {
    PlayTo(18);
    const std::string logged = Logged();
    const std::vector<std::string> steps = {
        "Forest Miniboss wakes as Jory comes into its arena",
        "Forest Miniboss stands watching",
        "Jory locks on to Forest Miniboss Crystal",
        "Forest Miniboss's crystal breaks (1 of 2)",
        "Forest Miniboss's crystal breaks (2 of 2)",
        "Forest Miniboss is beaten: its body shrinks",
        "Forest Miniboss's little form stands where it was and runs off",
        "Forest Miniboss is defeated (minibosses defeated: 1)",
    };
    ExpectLoggedInOrder(steps);
    // Each break makes it flinch, before its body shrinks.
    EXPECT_GT(IndexOf("Forest Miniboss flinches"), IndexOf("Forest Miniboss's crystal breaks (1 of 2)"))
        << logged;
    EXPECT_LT(IndexOf("Forest Miniboss flinches"), IndexOf("Forest Miniboss is beaten")) << logged;
    // The stored value has to agree with the count in the last message above.
    EXPECT_EQ(CustomValues::GetCustomValue("MinibossesDefeated"), 1);
    EXPECT_FALSE(Miniboss::minibossAggro()) << "the combat music is let go";
    // The little form ran off during the play, so finding no such object means it has been removed
    // since.
    EXPECT_EQ(engine::GameObject::Find("Forest Miniboss Little Form"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0) << logged;
}

}  // namespace
