#include "forms/abilities/actor_flame_boost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "ability_world.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "foundation/utility/extra_math.h"
#include "player/movement/custom_character_controller.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using ::testing::Contains;
using ::testing::Not;
using veyran::content::kFlameBoostEndShare;
using veyran::content::kFlameBoostLength;
using veyran::content::kFlameBoostPowerMax;
using veyran::content::kFlameBoostPowerMin;
using veyran::testing::EventRecorder;

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The fire form, past the half second after its loading in which its stream's cool-down holds the
// boost back.
class FlameBoostTest : public ability_test::AbilityWorld {
public:
    FlameBoostTest() {
        Become("Cinderjaw");
        boost = Ability<Actor_FlameBoost>();
        StepSeconds(0.6f);
    }

    // Thrown up at `speed` m/s by the mover itself (a jump without the movement control).
    void Hop(float speed = 10) {
        hero.mover->Jump(speed);
        StepFrames(1);
    }
    // The power the boost takes at the controller's present time off the ground.
    float PowerNow() const {
        return std::clamp(
            Corvo::Common::Utility::ExtraMath::Map(hero.controller->timeSinceGrounded(), 0, 0.5f,
                                                   kFlameBoostPowerMax, kFlameBoostPowerMin),
            kFlameBoostPowerMin, kFlameBoostPowerMax);
    }

    Actor_FlameBoost* boost = nullptr;
};

TEST_F(FlameBoostTest, APressInTheAirBoostsStraightUpAlongTheCurveWithGravityOffForItsLength) {
    EventRecorder up(boost->upBoostEvent());
    Hop();
    StepSeconds(0.3f);
    Jump();
    ASSERT_TRUE(boost->boosting());
    EXPECT_TRUE(hero.actor->gates().Holds(GateState::FlameBoosting));
    EXPECT_EQ(up.count(), 1u);
    EXPECT_TRUE(boost->usedMidairBoost());
    EXPECT_FALSE(boost->boostedFromGround());
    const float power = PowerNow();
    ExpectNear(boost->boostDirection(), {0, power, 0});
    ASSERT_NE(boost->movementSource(), nullptr);
    EXPECT_EQ(boost->movementSource()->motionType(), MovementSource::MotionType::Additive);
    EXPECT_EQ(boost->movementSource()->priorityLevel(), MovementPriorityLevel::FlameBoost);
    ExpectNear(boost->movementSource()->movement(), {0, 0, 0});  // upright once the curve shapes it
    EXPECT_TRUE(hero.mover->gravityFreezeGroup().GravityFrozen());
    ASSERT_NE(boost->rotationSource(), nullptr);
    EXPECT_EQ(boost->rotationSource()->priorityLevel(), RotationPriorityLevel::FlameBoost);

    // The whole speed at the start, then along the curve: half way through it gives its middle.
    StepFrames(1);
    ExpectNear(boost->movementSource()->movement(), {0, power, 0});
    StepFrames(15);
    ExpectNear(boost->movementSource()->movement(), {0, power * (1 + kFlameBoostEndShare) / 2, 0}, 0.05f);
    const float rising = hero.controller->fallSpeed();
    EXPECT_GT(rising, 4);  // held up by the boost, not pulled down

    StepSeconds(kFlameBoostLength / 2 - 0.06f);
    EXPECT_TRUE(boost->boosting());
    StepSeconds(0.08f);
    EXPECT_FALSE(boost->boosting());
    EXPECT_EQ(boost->movementSource(), nullptr);
    EXPECT_FALSE(hero.mover->gravityFreezeGroup().GravityFrozen());
    EXPECT_THAT(HeldTags(), Not(Contains(Actor_FlameBoost::kTag)));
    EXPECT_LT(hero.controller->fallSpeed(), 1);  // the rise stops at the end, then gravity pulls
}

// Power falls from the maximum right after leaving the ground to the minimum half a second later.
class FlameBoostPowerTest : public FlameBoostTest, public ::testing::WithParamInterface<float> {};

TEST_P(FlameBoostPowerTest, IsStrongestRightAfterLeavingTheGround) {
    Hop(14);
    StepSeconds(GetParam());
    Jump();
    ASSERT_TRUE(boost->boosting());
    const float sinceGround = hero.controller->timeSinceGrounded();
    const float expected =
        sinceGround >= 0.5f
            ? kFlameBoostPowerMin
            : kFlameBoostPowerMax - (kFlameBoostPowerMax - kFlameBoostPowerMin) * sinceGround / 0.5f;
    EXPECT_NEAR(boost->boostDirection().y, expected, 1e-3f);
    EXPECT_LE(boost->boostDirection().y, kFlameBoostPowerMax);
    EXPECT_GE(boost->boostDirection().y, kFlameBoostPowerMin);
}

INSTANTIATE_TEST_SUITE_P(SecondsAfterTakeOff, FlameBoostPowerTest, ::testing::Values(0.2f, 0.35f, 0.8f));

TEST_F(FlameBoostTest, WithTheStickPushedItGoesHalfAsFarAlongTheWinningYawAsUp) {
    Hop();
    Stick({0.8f, 0});  // to his right: the movement control turns him that way
    StepSeconds(0.3f);
    Jump();
    ASSERT_TRUE(boost->boosting());
    // The yaw the movement control asked for as the boost began, held by the boost from then on.
    const float yaw = boost->rotationSource()->rotation();
    EXPECT_NEAR(std::fabs(engine::math::DeltaAngle(yaw, 0)), 90, 30);
    const float power = boost->boostDirection().y;
    const float radians = yaw * engine::math::kDeg2Rad;
    const engine::Vector3 sideways(0.5f * power * std::sin(radians), 0, 0.5f * power * std::cos(radians));
    ExpectNear(boost->boostDirection(), {sideways.x, power, sideways.z});
    EXPECT_NEAR(boost->rotationSource()->rotation(), yaw, 1e-3f);
    ExpectNear(boost->movementSource()->movement(), sideways);  // sideways from the start
}

TEST_F(FlameBoostTest, OnTheGroundAPressIsTheJumpsAndNeverBoosts) {
    Jump();
    StepFrames(2);
    EXPECT_FALSE(boost->boosting());
    EXPECT_FALSE(boost->usedMidairBoost());
}

TEST_F(FlameBoostTest, APressSoonAfterTakeOffWaitsUntilTheJumpIsAFifthOfASecondOld) {
    Hop();
    StepFrames(2);
    Jump();
    EXPECT_FALSE(boost->boosting());
    EXPECT_TRUE(boost->doubleTapQueued());
    int frames = 0;
    while (!boost->boosting() && frames < 50) {
        StepFrames(1);
        ++frames;
    }
    ASSERT_TRUE(boost->boosting());
    EXPECT_NEAR(hero.controller->timeSinceJump(), Actor_FlameBoost::kJumpAge, 0.021f);
    EXPECT_FALSE(boost->doubleTapQueued());
}

TEST_F(FlameBoostTest, OneBoostPerAirbornePhaseAndLandingAllowsTheNextAtOnce) {
    Hop(14);
    StepSeconds(0.3f);
    Jump();
    ASSERT_TRUE(boost->boosting());
    StepSeconds(1.4f);  // past the gap between boosts, still in the air
    ASSERT_FALSE(hero.controller->grounded());
    Jump();
    EXPECT_FALSE(boost->boosting());

    for (int frame = 0; frame < 400 && !hero.controller->grounded(); ++frame) StepFrames(1);
    ASSERT_TRUE(hero.controller->grounded());
    StepFrames(1);
    EXPECT_FALSE(boost->usedMidairBoost());
    EXPECT_NEAR(boost->timeSinceFlameBoost(), Actor_FlameBoost::kLandedTimeSince, 0.05f);
    Hop();
    StepSeconds(0.3f);
    Jump();
    EXPECT_TRUE(boost->boosting());
}

TEST_F(FlameBoostTest, ABounceAllowsASecondBoostBeforeLandingOnceTheGapHasPassed) {
    Hop(14);
    StepSeconds(0.3f);
    Jump();
    StepSeconds(0.3f);
    boost->RefreshMidairBoost();
    Jump();
    EXPECT_GT(boost->timeSinceFlameBoost(), 0.2f);  // the gap between boosts still holds
    StepSeconds(1);
    Jump();
    EXPECT_TRUE(boost->boosting());
    EXPECT_LT(boost->timeSinceFlameBoost(), 0.05f);
}

// ---- the gate -------------------------------------------------------------------------------------

struct GateCase {
    std::string name;
    std::function<void(FlameBoostTest&)> set;  // puts the state on; nothing when boosting is allowed
    bool boosts;
};

class FlameBoostGateTest : public FlameBoostTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(FlameBoostGateTest, AnswersAPressInTheAir) {
    Hop(14);
    StepSeconds(0.3f);
    GetParam().set(*this);
    Jump();
    EXPECT_EQ(boost->boosting(), GetParam().boosts);
    EXPECT_EQ(Holding(Actor_FlameBoost::kTag) > 0, GetParam().boosts);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, FlameBoostGateTest,
    ::testing::Values(
        GateCase{"Free", [](FlameBoostTest&) {}, true},
        GateCase{"InAConversation",
                 [](FlameBoostTest& t) { veyran::testing::SetConversing(*t.conversation, true); }, false},
        GateCase{"Dead", [](FlameBoostTest& t) { t.SetDead(true); }, false},
        GateCase{"Teleporting", [](FlameBoostTest& t) { veyran::testing::StartTeleport(*t.teleport); },
                 false},
        GateCase{"Dodging", [](FlameBoostTest& t) { veyran::testing::StartDodge(*t.Ability<Actor_Dodge>()); },
                 false},
        // The form's other ability: the fire stream, and the half second after it.
        GateCase{"JustShotFire",
                 [](FlameBoostTest& t) { veyran::testing::StartFireShot(*t.Ability<Actor_FireShoot>()); },
                 false}),
    veyran::testing::CaseName());

// ---- the end of the form ----------------------------------------------------------------------------

struct EndCase {
    std::string name;
    std::function<void(FlameBoostTest&)> end;
};

class FlameBoostEndTest : public FlameBoostTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(FlameBoostEndTest, MidBoostLeavesNoRequestBehind) {
    Hop(14);
    StepSeconds(0.3f);
    Jump();
    StepFrames(3);
    ASSERT_TRUE(boost->boosting());
    GetParam().end(*this);
    EXPECT_THAT(HeldTags(), Not(Contains(Actor_FlameBoost::kTag)));
    EXPECT_FALSE(hero.mover->gravityFreezeGroup().GravityFrozen());
    EXPECT_FALSE(hero.actor->gates().Holds(GateState::FlameBoosting));
    StepSeconds(0.5f);
    EXPECT_LT(hero.controller->fallSpeed(), 0);  // gravity has him again
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FlameBoostEndTest,
    ::testing::Values(EndCase{"FormSwitchedAway", [](FlameBoostTest& t) { t.Become("Jory"); }},
                      EndCase{"BehaviourRemoved",
                              [](FlameBoostTest& t) { t.hero.actor->RemoveBehaviour(t.boost); }}),
    veyran::testing::CaseName());

}  // namespace
