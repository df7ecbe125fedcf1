/*
 * Drives the hero by keys and mouse through a walk, a jump and a swing, then waits for a blow to
 * land on him, and compares the logged animator parameters and triggers at each stage. The stages
 * share one log and follow on from each other, so each action has to end before the next begins.
 * The fixture makes sure beforehand that the hero's animation behaviour exists and has an
 * animator.
 */
#include "content/sandbox/sandbox_hero_animation.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "presentation/animation/actor_animation_fighter.h"
#include "sandbox_fixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::LogLevel;

class SandboxHeroAnimationTest : public sandbox_test::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        StepFrames(1);
        engine::GameObject* hero = engine::GameObject::Find("Jory");
        ASSERT_NE(hero, nullptr);
        driver = hero->GetComponent<Actor>()->GetBehaviour<Actor_Animation_Fighter>();
        ASSERT_NE(driver, nullptr);
        ASSERT_NE(driver->animator(), nullptr);
    }
    Actor_Animation_Fighter* driver = nullptr;
};

TEST_F(SandboxHeroAnimationTest, TheLogShowsHisAnimatorAsHeWalksJumpsSwingsAndIsHit) {
    Input::SetKey(KeyCode::W, true);
    // Gives MoveSpeed time to rise; it has to be above 0.9, not merely above zero.
    StepSeconds(0.6f);
    EXPECT_GT(driver->animator()->GetFloat("MoveSpeed"), 0.9f);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Jory moves: MoveSpeed "));

    Input::SetKey(KeyCode::Space, true);
    // Space stays down until the jump is logged, so the press cannot be lost between frames.
    ASSERT_TRUE(StepUntil([&] { return log.Contains(LogLevel::Message, "Jory jumps: "); }, 0.5f));
    Input::SetKey(KeyCode::Space, false);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "JumpBlend -1.00, JumpIndex 0, "))
        << "a jump from the ground";
    EXPECT_TRUE(log.Contains(LogLevel::Message, "[Jump]"));
    // Landing first puts the swing on the ground. W is let go only after that, so he is moving
    // throughout the jump.
    ASSERT_TRUE(StepUntil([&] { return log.Contains(LogLevel::Message, "Jory lands: "); }, 3));
    Input::SetKey(KeyCode::W, false);

    Input::SetMouseButton(0, true);
    StepFrames(2);
    Input::SetMouseButton(0, false);
    // The attack layer still reads 0.00 in the line that carries the trigger.
    EXPECT_TRUE(log.Contains(LogLevel::Message, "AttackIndex 1, Attack layer 0.00, Dead false [Attack]"));
    StepSeconds(0.6f);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Jory stands ready: "));

    // No input brings this about: the sandbox's sparring partner strikes by himself, so the test
    // can only wait.
    ASSERT_TRUE(StepUntil([&] { return log.Contains(LogLevel::Message, "Jory is hit: "); }, 3));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "A stray blow from the sparring partner hits Jory"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "[GetHit]"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
