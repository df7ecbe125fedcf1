/*
 * Checks how the fire form's driver hands its abilities' state to the animator: the stream as a
 * flag and a turn value, the boost as a trigger, a stretch and a clock that times the tilt. The
 * abilities are run through buttons and stick, and the results read from the animator or the
 * driver. Both are looked up at each call, so they stay valid across a form switch.
 */
#include "presentation/animation/actor_animation_cinderjaw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "forms/abilities/ability_world.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_flame_boost.h"

namespace {

// The fire form past the half second after its loading in which its stream's cool-down holds the
// boost back.
class CinderjawAnimationTest : public ability_test::AbilityWorld {
protected:
    CinderjawAnimationTest() {
        Become("Cinderjaw");
        StepSeconds(0.6f);
    }

    Actor_Animation_Cinderjaw* Driver() const { return Ability<Actor_Animation_Cinderjaw>(); }
    engine::Animator& Animator() const { return *Driver()->animator(); }
    bool Fired(const char* trigger) const {
        const bool set = Animator().GetTrigger(trigger);
        Animator().ResetTrigger(trigger);
        return set;
    }
};

TEST_F(CinderjawAnimationTest, TheStreamShowsWhileItRunsWithItsTurnAndAFreshModelStartsWithout) {
    EXPECT_FALSE(Animator().GetBool("Cinderjaw/Shooting"));
    Actor_FireShoot* fire = Ability<Actor_FireShoot>();
    character->alienAbility2.UpdateButton(true);  // held: the stream runs, turned by the stick
    Stick({1, 0});
    StepSeconds(1);
    ASSERT_TRUE(fire->shooting());
    EXPECT_TRUE(Animator().GetBool("Cinderjaw/Shooting"));
    EXPECT_GT(fire->turning(), 0.5f);
    EXPECT_FLOAT_EQ(Animator().GetFloat("Cinderjaw/ShootTurn"), fire->turning());

    character->alienAbility2.UpdateButton(false);
    Stick({0, 0});
    // The stream need not end in the frame the button is let go, so the loop waits for it, for 200
    // frames at most. The further frame gives the driver an update after the end.
    for (int frame = 0; frame < 200 && fire->shooting(); ++frame) StepFrames(1);
    StepFrames(1);
    EXPECT_FALSE(Animator().GetBool("Cinderjaw/Shooting"));
    EXPECT_FLOAT_EQ(Animator().GetFloat("Cinderjaw/ShootTurn"), fire->turning()) << "easing back";

    Become("Jory");
    Become("Cinderjaw");
    EXPECT_FALSE(Animator().GetBool("Cinderjaw/Shooting"));
    EXPECT_EQ(Animator().GetFloat("Cinderjaw/ShootTurn"), Ability<Actor_FireShoot>()->turning());
}

TEST_F(CinderjawAnimationTest, ABoostUpStretchesTheModelAndStartsTheTiltClock) {
    EXPECT_EQ(Driver()->timeSinceBoost(), Actor_Animation_Cinderjaw::kTimerCap);
    hero.mover->Jump(10);
    StepSeconds(0.3f);
    // The mover's own jump comes first; it is this press 0.3 s later that starts the boost.
    Jump();
    ASSERT_TRUE(Ability<Actor_FlameBoost>()->boosting());
    EXPECT_TRUE(Fired("Cinderjaw/FlameBoostUp"));
    EXPECT_LT(Driver()->timeSinceBoost(), 0.05f);
    // The stretch relaxes from 1.15 at rate 2 per second: one frame of it gone.
    EXPECT_NEAR(Driver()->targetSquashAndStretch(), 1 + 0.15f * (1 - 2 * kFrame), 1e-3f);
    EXPECT_EQ(Driver()->lastBoostTilt(), 0) << "the boost carries no tilt";
    EXPECT_FLOAT_EQ(Driver()->currentPitch(), 0);

    StepSeconds(0.5f);
    EXPECT_NEAR(Driver()->timeSinceBoost(), 0.5f, 0.05f);
    EXPECT_FALSE(Fired("Cinderjaw/CancelFlameBoost"));
}

TEST_F(CinderjawAnimationTest, ATiltLengthThatIsNotAboveZeroIsRefusedWithOneError) {
    for (const float seconds : {0.0f, -1.0f}) {
        log.Clear();
        Driver()->SetTiltLength(seconds);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "tilt length"), 1) << seconds;
    }
    hero.mover->Jump(10);
    StepSeconds(0.3f);
    Jump();
    ASSERT_TRUE(Ability<Actor_FlameBoost>()->boosting());
    StepFrames(2);
    // Dividing by a tilt length of zero would give a pitch that is infinite or not a number, which
    // this would catch.
    EXPECT_TRUE(std::isfinite(Driver()->currentPitch())) << "the curve still runs over 0.95 s";
    Driver()->SetTiltLength(0.5f);
    // The log was last cleared before the -1 pass and still holds that one error, so a count of 1
    // means 0.5 was accepted without another.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "tilt length"), 1);
}

}  // namespace
