/*
 * Walks the hero off a ledge into a pit and checks that he dies, comes back to the ledge at full
 * health, and that the screen fades out and in around it. He has to stand on the ledge for a while
 * first, because the reset returns him to ground he was remembered on.
 */
#include "content/sandbox/sandbox_ledge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/damage/actor_health_and_death.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/actor/actor_death_reset.h"
#include "sandbox_fixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::LogLevel;

class SandboxLedgeTest : public sandbox_test::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        StepFrames(1);
        engine::GameObject* heroObject = engine::GameObject::Find("Jory");
        ASSERT_NE(heroObject, nullptr);
        hero = heroObject->GetComponent<Actor>();
        health = hero->GetBehaviour<Actor_HealthAndDeath>();
        reset = hero->GetBehaviour<Actor_DeathReset>();
        ASSERT_NE(health, nullptr);
        ASSERT_NE(reset, nullptr);
    }
    engine::Vector3 Position() const { return hero->transform().position(); }
    // A box around the ledge's top, wide across and tight in height. Standing 0.5 off centre and
    // 0.02 too high passes, while 0.1 too high fails, so a hero in mid-air above the ledge does
    // not count.
    bool OnTheLedge() const {
        const engine::Vector3 p = Position();
        return std::abs(p.x - veyran::content::kLedgeCentre.x) < 0.8f &&
               std::abs(p.z - veyran::content::kLedgeCentre.z) < 0.8f &&
               std::abs(p.y - veyran::content::kLedgeHeight) < 0.05f;
    }

    Actor* hero = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_DeathReset* reset = nullptr;
};

TEST_F(SandboxLedgeTest, AFallIntoThePitEndsBackOnTheLedgeBehindAFade) {
    ASSERT_TRUE(StepUntil([&] { return OnTheLedge(); }, 8));  // the script's teleport to the named top
    StepSeconds(1.2f);                                        // long enough on safe ground to be remembered
    ASSERT_TRUE(OnTheLedge());

    Input::SetKey(KeyCode::W, true);
    ASSERT_TRUE(StepUntil([&] { return health->dead(); }, 3));
    // Let go while he is dead, or he would walk straight off the ledge again once he is back.
    Input::SetKey(KeyCode::W, false);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Jory falls into the pit"));
    EXPECT_FALSE(reset->downed());  // alone: nobody to wait for

    ASSERT_TRUE(StepUntil([&] { return !health->dead(); }, 5));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Fade to black (fast)"));
    // Lets the fade back in be logged, and shows that he stays on the ledge and does not merely
    // pass through it.
    StepSeconds(1);
    EXPECT_TRUE(OnTheLedge());
    EXPECT_FLOAT_EQ(health->currentHealth(), health->maxHealth());
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Fade from black (fast)"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
