#include "content/sandbox/sandbox_chase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/overworld/city_chase.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "sandbox_fixture.h"
#include "world/movers/chase_controller.h"

namespace {

class SandboxChaseTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("chase.input");
        runtime->Boot(veyran::content::kChaseSceneName);
    }
};

TEST_F(SandboxChaseTest, TheHeroChasesTheVanFallsBehindIsPutBackAndChasesItToTheEnd) {
    PlayTo(24);
    // Each moment in the order of the play.
    const std::vector<std::string> steps = {
        "City Chase starts: the courier's van bolts",
        "City Chase reaches checkpoint 0",
        "A crate slides off the courier's van at (0.0, 0.5, 22.",
        "City Chase reaches checkpoint 1",
        "A crate slides off the courier's van at (0.0, 0.5, 42.",
        "City Chase passes the square",
        // He stopped: too far behind, he is put back behind the van's restart at the checkpoint.
        "Jory is put back at (0.0, 0.0, 17.0)",
        "City Chase resets: the van back at 20.0 m",
        // The road again from there: its crates and the square come round once more.
        "A crate slides off the courier's van at (0.0, 0.5, 22.",
        "A crate slides off the courier's van at (0.0, 0.5, 42.",
        "City Chase passes the square",
        "City Chase ends: the van reaches the end of its road",
    };
    ExpectLoggedInOrder(steps);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Logged();

    const auto* chase =
        engine::GameObject::Find(veyran::content::kCityChaseName)->GetComponent<ChaseController>();
    EXPECT_TRUE(chase->reachedEnd());
    EXPECT_EQ(chase->checkpointIndex(), 1);
}

}  // namespace
