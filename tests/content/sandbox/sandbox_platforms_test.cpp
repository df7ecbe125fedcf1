/*
 * Plays the platforms sandbox from its shipped script and checks that a moving ferry carries the
 * hero, both while he stands on it and after a jump. The play stops before he boards, during the
 * ride and after the jump. Positions saved at one stop are compared at the next, so the order of
 * the stops matters.
 */
#include "content/sandbox/sandbox_platforms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/overworld/city_movers.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "sandbox_fixture.h"
#include "world/movers/move_along_path.h"

namespace {

using engine::LogLevel;
using veyran::content::kCityFerryName;

class SandboxPlatformsTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("platforms.input");
        runtime->Boot(veyran::content::kPlatformsSceneName);
    }
    // Looked up by name at each call, so the result is null until the scene holds the object. The
    // test checks both once before using them.
    engine::GameObject* Hero() const { return engine::GameObject::Find(veyran::content::kPlatformsHeroName); }
    engine::GameObject* Ferry() const { return engine::GameObject::Find(kCityFerryName); }
};

TEST_F(SandboxPlatformsTest, TheHeroBoardsTheFerryRidesItJumpsOnItAndRidesOn) {
    PlayTo(0.4f);
    ASSERT_NE(Hero(), nullptr);
    ASSERT_NE(Ferry(), nullptr);
    // A copy, so it keeps the starting place while the ferry moves away.
    const engine::Vector3 dock = Ferry()->transform().position();
    // The path is followed by a separate object named after the ferry with " Pilot" added; the
    // ferry itself carries the MovingPlatform.
    const MoveAlongPath* mover =
        engine::GameObject::Find(std::string(kCityFerryName) + " Pilot")->GetComponent<MoveAlongPath>();
    EXPECT_FALSE(mover->moving()) << "the ferry waits for a player";

    PlayTo(2.8f);
    EXPECT_TRUE(mover->moving());
    const auto* controller = Hero()->GetComponent<CustomCharacterController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->currentMovingPlatform(), Ferry()->GetComponent<MovingPlatform>())
        << "standing on the deck";
    // Carried along with the deck: still on it, well away from where both started.
    const engine::Vector3 offset = Hero()->transform().position() - Ferry()->transform().position();
    EXPECT_LT(std::abs(offset.x), 2.0f);
    EXPECT_LT(std::abs(offset.z), 2.0f);
    // Read together with the offsets above: the ferry is over 2 from the dock and he is within 2
    // of it on both axes, so he has travelled with it.
    EXPECT_GT(glm::distance(Ferry()->transform().position(), dock), 2.0f);

    const engine::Vector3 beforeTheJump = Hero()->transform().position();

    PlayTo(4.8f);  // short of the mission reminder, which this sandbox has no HUD for
    const std::string logged = Logged();
    const int boards = IndexOf("Jory boards City Ferry at (");
    EXPECT_GE(boards, 0) << logged;
    const int jumps = Find("Jory jumps on City Ferry", boards);
    EXPECT_GT(jumps, boards) << logged;
    // Searched from the jump onwards, so the first boarding cannot pass for the landing.
    EXPECT_GT(Find("Jory boards City Ferry at (", jumps), jumps) << "lands on the deck again\n" << logged;
    EXPECT_EQ(controller->currentMovingPlatform(), Ferry()->GetComponent<MovingPlatform>())
        << "back on the deck after the jump\n"
        << logged;
    // Distance covered since the previous stop, which shows that the ride went on through the jump
    // and after it.
    EXPECT_GT(glm::distance(Hero()->transform().position(), beforeTheJump), 1.5f) << "carried on";
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0) << logged;
}

}  // namespace
