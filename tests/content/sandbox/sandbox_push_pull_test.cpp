/*
 * Plays the push and pull sandbox from its shipped script and checks that the hero's strong form
 * can grab a crate, move it square by square to its goal and let go cleanly. The play stops once
 * while he holds the crate and once after the puzzle is solved. The log gives the order of the
 * moves and the counts rule out repeats, while the behaviour's own state shows that the hold has
 * ended.
 */
#include "content/sandbox/sandbox_push_pull.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_push_pull.h"
#include "player/traversal/push_pull_box.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxPushPullTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("pushpull.input");
        runtime->Boot(veyran::content::kPushPullSceneName);
    }
    Actor* Hero() const {
        engine::GameObject* hero = engine::GameObject::Find(veyran::content::kPushPullHeroName);
        return hero ? hero->GetComponent<Actor>() : nullptr;
    }
};

TEST_F(SandboxPushPullTest, TheStrongFormPullsAndPushesTheCrateOntoTheGoal) {
    // Stops in the middle of the hold, when he has grabbed the crate and not yet let go.
    PlayTo(1.2f);
    Actor* hero = Hero();
    ASSERT_NE(hero, nullptr);
    const Actor_PushPull* pushPull = hero->GetBehaviour<Actor_PushPull>();
    // Found only after the play has started, since the behaviour comes with the form. The pointer
    // is used again at the end, so he has to keep that form until then.
    ASSERT_NE(pushPull, nullptr) << "the strong form brings the push and pull";
    EXPECT_TRUE(pushPull->grabbing());
    EXPECT_TRUE(hero->gates().Holds(GateState::GrabbingCrate));

    PlayTo(5);
    const std::string logged = Logged();
    // Each step in the order of the play, once; the prompt shows again once he has let go.
    const std::vector<std::string> steps = {
        "Jory takes the strong form",
        "Jory stands by Crate: the Push Pull prompt shows",
        "Jory grabs Crate on (0, 1)",
        "Jory's model plays Brawnox/BlockGrab",
        "Jory pulls Crate from (0, 1) to (0, 0)",
        "Jory pushes Crate from (0, 0) to (0, 1)",
        "Jory pushes Crate from (0, 1) to (0, 2)",
        "Jory pushes Crate from (0, 2) to (0, 3)",
        "PushPuzzleSolved: the board is finished",
        "Jory lets go of Crate",
        "Jory's model plays Brawnox/BlockRelease",
        "PushPullCratePlaced: Crate rests on its goal (0, 3)",
    };
    // The crate starts at 1 on its second coordinate, is pulled to 0 and pushed three times,
    // through 1 and 2 to the goal at 3.
    int previous = -1;
    for (const std::string& step : steps) {
        const int at = Find(step, previous);
        // A miss is reported but does not end the loop, and the next search starts again from the
        // top of the log, so the first failure is the one to read.
        EXPECT_GT(at, previous) << step << "\n" << logged;
        previous = at;
    }
    const std::string prompt = "Jory stands by Crate: the Push Pull prompt shows";
    EXPECT_GT(Find(prompt, IndexOf("Jory lets go of Crate")), 0) << logged;
    // Once as he comes up to the crate and once more after the release.
    EXPECT_EQ(log.Count(LogLevel::Message, prompt), 2) << logged;
    // The ordered search passes even if a step happens twice, so these counts are what hold each
    // one to a single time.
    EXPECT_EQ(log.Count(LogLevel::Message, "Jory grabs"), 1) << logged;
    EXPECT_EQ(log.Count(LogLevel::Message, "Jory pulls"), 1) << logged;
    EXPECT_EQ(log.Count(LogLevel::Message, "Jory lets go"), 1) << logged;
    EXPECT_EQ(log.Count(LogLevel::Message, "PushPuzzleSolved"), 1) << logged;
    EXPECT_EQ(log.Count(LogLevel::Message, "PushPullCratePlaced"), 1) << logged;
    // Three moves succeed. A push that is refused must not log a line with this word.
    EXPECT_EQ(log.Count(LogLevel::Message, " pushes "), 3) << "the push off the board is refused\n" << logged;
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0) << logged;

    // Let go, with nothing of the hold left on him, and free to walk off.
    EXPECT_FALSE(pushPull->grabbing());
    // Both sources have to be given up, or the push and pull would still be offering to steer him
    // after the release.
    EXPECT_EQ(pushPull->movementSource(), nullptr);
    EXPECT_EQ(pushPull->rotationSource(), nullptr);
    const Actor_Movement* mover = hero->GetBehaviour<Actor_Movement>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->IsGrounded());
}

}  // namespace
