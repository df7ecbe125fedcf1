/*
 * Plays the speed form's run from the standing charge through the fence and over the ramp, and
 * checks it at two moments. At the first, the charged state is read straight from the hero's
 * behaviours; at the second, the log must tell the steps in order and the same behaviours must
 * have let everything go.
 */
#include "content/sandbox/sandbox_speed.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "forms/abilities/actor_super_speed.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "presentation/effects/actor_rim_color.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxSpeedTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("speed.input");
        runtime->Boot(veyran::content::kSpeedSceneName);
    }
    // Null stands for a missing object as well as for a missing Actor; the test asserts on it once
    // and then keeps the pointer to the end.
    Actor* Hero() const {
        engine::GameObject* hero = engine::GameObject::Find(veyran::content::kSpeedHeroName);
        return hero ? hero->GetComponent<Actor>() : nullptr;
    }
};

TEST_F(SandboxSpeedTest, TheSpeedFormRunsThroughTheFenceAndIsLaunchedByTheRamp) {
    PlayTo(1.1f);
    Actor* hero = Hero();
    ASSERT_NE(hero, nullptr);
    const Actor_SuperSpeed* superSpeed = hero->GetBehaviour<Actor_SuperSpeed>();
    ASSERT_NE(superSpeed, nullptr) << "the speed form brings super speed";
    EXPECT_EQ(superSpeed->superSpeedState(), Actor_SuperSpeed::SuperSpeedState::Tier1) << "charged, standing";
    const Actor_RimColor* rim = hero->GetBehaviour<Actor_RimColor>();
    ASSERT_NE(rim, nullptr);
    // The colour is a pointer that is set while he glows and null when he does not; the end of the
    // test relies on the same reading.
    EXPECT_NE(rim->rimColorChangeGroup().GetRimColor(), nullptr) << "it glows";
    EXPECT_TRUE(hero->gates().Holds(GateState::SuperSpeeding));

    PlayTo(5);
    const std::string logged = Logged();
    // Each step in the order of the play, once (the charge twice: before the fence and after it).
    const std::vector<std::pair<std::string, int>> steps = {
        {"Jory takes the speed form", 1},
        {"Jory runs at super speed from (0.0, 0.0, 0.0)", 1},
        {"Jory drops out of super speed at (0.0, 0.0, 1", 1},
        {"Jory breaks through Fence", 1},
        {"Jory runs at super speed from (0.0, 0.0, 1", 1},
        {"Jory is launched by Speed Ramp at (0.0, 0.0, 3", 1},
        {"Jory lands at (0.0, 0.0, 4", 1},
    };
    int previous = -1;
    for (const auto& [step, count] : steps) {
        // The start position tells the two charges apart: one fragment ends in "0.0, 0.0)" and the
        // other in "0.0, 1", so each is expected once although he charges twice.
        const int at = IndexOf(step);
        // Neighbouring steps may share an entry, so equal positions pass; the count below catches
        // a first step that was never logged.
        EXPECT_GE(at, previous) << step << "\n" << logged;
        EXPECT_EQ(log.Count(LogLevel::Message, step), count) << step << "\n" << logged;
        previous = at;
    }
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0) << logged;

    // The fence is gone; the launch let him go, and with the button released he glows no more.
    EXPECT_EQ(engine::GameObject::Find(veyran::content::kSpeedFenceName), nullptr);
    EXPECT_FALSE(superSpeed->beingSpeedBoosted());
    EXPECT_EQ(superSpeed->superSpeedState(), Actor_SuperSpeed::SuperSpeedState::None);
    EXPECT_EQ(rim->rimColorChangeGroup().GetRimColor(), nullptr);
    const Actor_Movement* mover = hero->GetBehaviour<Actor_Movement>();
    ASSERT_NE(mover, nullptr);
    // Asked of the mover's group and not of super speed, whose own state is already checked above.
    EXPECT_FALSE(mover->gravityFreezeGroup().GravityFrozen());
    // The bound follows the ramp's constants, with one unit of slack, so it moves along when the
    // ramp is moved. The coordinates in the log fragments above are written out and have to be
    // changed by hand.
    EXPECT_GT(hero->transform().position().z,
              veyran::content::kSpeedRampZ + veyran::content::kSpeedRampReach - 1);
}

}  // namespace
