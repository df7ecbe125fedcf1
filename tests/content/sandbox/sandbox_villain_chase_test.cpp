/*
 * Plays the chase from the villain's flight to his escape, with the hero's fall in between, and
 * checks it once at the end. The log must show the moments in order, and the chase director's
 * final state must agree with them.
 */
#include "content/sandbox/sandbox_villain_chase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "sandbox_fixture.h"
#include "world/movers/chase_director.h"

namespace {

class SandboxVillainChaseTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("villain_chase.input");
        runtime->Boot(veyran::content::kVillainChaseSceneName);
    }
};

TEST_F(SandboxVillainChaseTest,
       MorvaneFleesOverBothLegsAndAFallPutsTheHeroBackAtTheStartOfTheCheckpointsLeg) {
    PlayTo(22);
    // Each moment in the order of the play.
    const std::vector<std::string> steps = {
        "Morvane flees along leg 1",
        "Morvane raises Rock 1 out of the road",
        "Morvane flees along leg 2",
        "Jory reaches the villain chase's checkpoint 1",
        "Jory falls through the trapdoor",
        "The villain chase starts again from leg 2",
        "Morvane raises Rock 2 out of the road",
        "Morvane gets away at the end of the road, at (0.0, 0.0, 60.0)",
    };
    // The checkpoint comes before the fall, which is why the chase starts again from leg 2 and not
    // from leg 1.
    ExpectLoggedInOrder(steps);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Logged();
    const auto* director = engine::GameObject::Find("Villain Chase")->GetComponent<ChaseDirector>();
    // The checkpoint outlasts the fall and the restart; its number 1 goes with leg 2, where the
    // chase was taken up again.
    EXPECT_EQ(director->playerCheckPoint(), 1);
    EXPECT_FALSE(director->checkingDistance());
}

}  // namespace
