/*
 * Rides the scooter from the start into the pond and samples the run at two moments: early, to see
 * the scooter out, and at the end, to see it put away. What happens between them is read from the
 * log, where the steps must appear one after the other.
 */
#include "content/sandbox/sandbox_scooter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_scooter.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

// The real start-up with the shipped content, first scene the scooter sandbox, played by
// app/scooter.input.
class SandboxScooterTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        runtime->Boot(veyran::content::kScooterSceneName);
    }
    // Goes from the hero object to its Actor to the scooter behaviour and stops with null at the
    // first missing link.
    const Actor_Scooter* Scooter() const {
        const engine::GameObject* hero = engine::GameObject::Find(veyran::content::kScooterHeroName);
        const Actor* actor = hero ? hero->GetComponent<Actor>() : nullptr;
        return actor ? actor->GetBehaviour<Actor_Scooter>() : nullptr;
    }
};

TEST_F(SandboxScooterTest, TheHeroRidesThroughTheFinishLineAndThePondPutsTheScooterAway) {
    PlayShippedScript("scooter.input");
    PlayTo(0.7f);
    ASSERT_NE(Scooter(), nullptr) << "the human form brings the scooter";
    EXPECT_TRUE(Scooter()->scooterEnabled());
    PlayTo(8);
    const std::string logged = Logged();

    const std::vector<std::string> steps = {
        "Jory takes the scooter out at (0.00, 0.00, 0.00)",
        "FinishLineCrossed: \"Finish Line\" at (0.00, 1.00, 12.00)",  // the volume's own payload
        "FinishLineLeft",                                             // its reset list, on the way out
        "Jory puts the scooter away at (0.00, ",                      // the pond
    };
    int previous = -1;
    for (const std::string& step : steps) {
        const int at = IndexOf(step);
        // A missing step has a negative index, which can never exceed `previous`, so one
        // comparison covers both absence and wrong order.
        EXPECT_GT(at, previous) << "\"" << step << "\" missing or out of order in:\n" << logged;
        // Keeps the furthest position when a step is missing: with indices 5, -1, 2 the last is
        // still measured against 5 and fails.
        previous = std::max(previous, at);
    }
    EXPECT_NE(logged.find("riding at 9.0 m/s"), std::string::npos) << logged;  // full speed into the water
    EXPECT_FALSE(Scooter()->scooterEnabled());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
}

}  // namespace
