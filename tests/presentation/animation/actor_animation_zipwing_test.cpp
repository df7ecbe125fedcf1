#include "presentation/animation/actor_animation_zipwing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/bezier_path.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/path_component.h"
#include "forms/abilities/ability_world.h"
#include "forms/abilities/actor_super_speed.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "player/traversal/actor_rail_grind.h"
#include "player/traversal/grind_rail.h"
#include "presentation/animation/animation_world.h"
#include "support/printers.h"

namespace {

using animation_test::Fired;
using engine::Vector3;
using State = Actor_SuperSpeed::SuperSpeedState;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

constexpr float kDeg = 3.14159265f / 180;

// The shipped hero in the speed form, his driver read back from the model it drives.
class ZipwingAnimationTest : public ability_test::AbilityWorld {
protected:
    ZipwingAnimationTest() {
        Become("Zipwing");
        driver = Ability<Actor_Animation_Zipwing>();
        superSpeed = Ability<Actor_SuperSpeed>();
    }

    engine::Animator& Model() const { return *driver->animator(); }
    engine::Transform& Holder() const { return driver->meshHolder()->transform(); }

    // Ability 1 goes down in the next frame and stays held until super speed has begun.
    void ReachSuperSpeed() {
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
        character->alienAbility1.UpdateButton(true);
        for (int frame = 0; frame < 40 && superSpeed->superSpeedState() == State::None; ++frame)
            StepFrames(1);
        ASSERT_EQ(superSpeed->superSpeedState(), State::Tier1);
    }
    void LetGo() {
        character->alienAbility1.UpdateButton(false);
        StepFrames(1);
    }

    // A rail through `from` and `to`, a vertex a metre.
    GrindRail* Rail(const Vector3& from, const Vector3& to) {
        std::vector<Vector3> vertices;
        const int count = static_cast<int>(glm::distance(from, to)) + 1;
        for (int i = 0; i < count; ++i)
            vertices.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(count - 1)));
        engine::GameObject* object = engine::GameObject::Create("Rail");
        object->AddComponent<engine::PathComponent>()->SetPath(
            engine::BezierPath::FromVertices(std::move(vertices), false));
        return object->AddComponent<GrindRail>();
    }

    // The tilt rotator's forward: how far its nose points up, as the sine of its pitch.
    float TiltNoseUp() const {
        const engine::GameObject* rotator = driver->tiltRotator();
        return (rotator->transform().localRotation() * engine::math::Forward()).y;
    }

    Actor_Animation_Zipwing* driver = nullptr;
    Actor_SuperSpeed* superSpeed = nullptr;
};

TEST_F(ZipwingAnimationTest, AtSuperSpeedTheModelFacesTheTravelAndTheFlagsFollowTheRun) {
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->animator(), nullptr);
    EXPECT_FALSE(Model().GetBool("Zipwing/SuperSpeed"));
    ReachSuperSpeed();
    Stick({0, 1});
    StepFrames(1);
    EXPECT_TRUE(Model().GetBool("Zipwing/SuperSpeed"));
    // The throttle jumps to 1; the blend follows by at most a fifth of a second's worth per frame.
    EXPECT_NEAR(Model().GetFloat("Zipwing/SuperSpeedIdleToRun"), kFrame / 0.2f, 1e-4f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Model().GetFloat("Zipwing/SuperSpeedIdleToRun"), 1);

    // Steered round toward +x: the model faces where the body goes, after each fixed step.
    Stick({1, 0});
    for (int frame = 0; frame < 20; ++frame) {
        StepFrames(1);
        const Vector3 velocity = hero.body->velocity();
        const Vector3 across = glm::normalize(Vector3(velocity.x, 0, velocity.z));
        SCOPED_TRACE(frame);
        EXPECT_GT(glm::dot(Holder().forward(), across), 0.999f);
    }
    LetGo();
    EXPECT_FALSE(Model().GetBool("Zipwing/SuperSpeed"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Actor_Animation"), 0);
}

// Up a 20-degree ramp at the first tier, the model pitches nose up with the ground under him; back
// on the level it rights itself.
TEST_F(ZipwingAnimationTest, AtTheFirstTierTheModelPitchesWithTheGroundUnderHim) {
    const float slope = 20 * kDeg;
    engine::GameObject* ramp = engine::GameObject::Create("Ramp");
    ramp->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // Its top face rises from the floor at z = 6 toward +z.
    const Vector3 up{0, std::cos(slope), -std::sin(slope)};
    const Vector3 along{0, std::sin(slope), std::cos(slope)};
    ramp->transform().SetRotation(engine::math::Euler(-20, 0, 0));
    ramp->transform().SetPosition(Vector3(0, 0, 6) + along * 30.0f - up * 0.5f);
    ramp->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 60});
    ReachSuperSpeed();
    Stick({0, 1});
    bool onRamp = false;
    for (int frame = 0; frame < 60 && !onRamp; ++frame) {
        StepFrames(1);
        onRamp = hero.controller->grounded() && hero.controller->groundNormal().y < 0.99f;
    }
    ASSERT_TRUE(onRamp) << "never reached the ramp";
    StepSeconds(0.4f);
    ASSERT_TRUE(hero.controller->grounded());
    EXPECT_NEAR(driver->currentGroundPitchAngle(), -20, 1);
    EXPECT_NEAR(Holder().forward().y, std::sin(slope), 0.02f);
    EXPECT_NEAR(driver->currentGroundRollAngle(), 0, 0.5f);
}

// Coasting to a stop at the first tier, the model keeps the heading it had when the body got too
// slow to show one; the fighter's turn would have put it back on the actor's facing.
TEST_F(ZipwingAnimationTest, StandingStillAtTheFirstTierTheModelKeepsItsLastHeading) {
    ReachSuperSpeed();
    Stick({0, 1});
    StepSeconds(0.3f);
    Stick({0, 0});
    StepSeconds(1.5f);
    ASSERT_EQ(superSpeed->superSpeedState(), State::Tier1);
    const Vector3 velocity = hero.body->velocity();
    ASSERT_LE(std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z), 1);
    const engine::Quaternion kept = Holder().rotation();
    hero.object->transform().SetRotation(engine::math::YawRotation(90));  // a turn of the body alone
    StepFrames(3);
    EXPECT_GT(std::abs(glm::dot(Holder().rotation(), kept)), 0.9999f);
    LetGo();
    StepFrames(2);
    EXPECT_GT(glm::dot(Holder().forward(), hero.object->transform().forward()), 0.999f)
        << "off super speed, the fighter's turn";
}

TEST_F(ZipwingAnimationTest, RunningIntoAWallFiresTheFailTriggerAndClearsTheFlag) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    wall->transform().SetPosition({0, 1.5f, 8});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 3, 0.4f});
    ReachSuperSpeed();
    Stick({0, 1});
    Fired(Model(), "Zipwing/FailSuperSpeed");
    bool failed = false;
    for (int frame = 0; frame < 50 && !failed; ++frame) {
        StepFrames(1);
        failed = Fired(Model(), "Zipwing/FailSuperSpeed");
    }
    ASSERT_TRUE(failed) << "never ran into it";
    StepFrames(1);
    EXPECT_FALSE(Model().GetBool("Zipwing/SuperSpeed"));
}

// ---- rails -----------------------------------------------------------------------------------------

struct TiltCase {
    std::string name;
    float along;   // the rail's own direction across the ground, +1 his way (+z), -1 against him
    float noseUp;  // sine of the rotator's pitch while grinding
};

class ZipwingTiltTest : public ZipwingAnimationTest, public ::testing::WithParamInterface<TiltCase> {};

// A rail whose own direction climbs at 30 degrees tilts the rotator by -30 about x, nose up; ground
// in reverse (he runs it downhill) by +30, nose down. Off the rail it rights itself.
TEST_P(ZipwingTiltTest, OnARailClimbingAtThirtyDegreesTheRotatorTiltsByThirty) {
    const float climb = 30 * kDeg;
    const Vector3 direction{0, std::sin(climb), GetParam().along * std::cos(climb)};
    const Vector3 through{0, 8, 0};  // high enough that a downhill grind does not reach the floor
    Rail(through - direction * 20.0f, through + direction * 20.0f);
    ASSERT_NE(driver->tiltRotator(), nullptr);
    EXPECT_NEAR(TiltNoseUp(), 0, 1e-4f);
    hero.body->transform().SetPosition(through + Vector3(0, 0.5f, 0));
    const auto* grind = Ability<Actor_RailGrind>();
    for (int frame = 0; frame < 20 && !grind->grinding(); ++frame) StepFrames(1);
    ASSERT_TRUE(grind->grinding());
    ASSERT_EQ(grind->grindingInReverse(), GetParam().along < 0);
    StepSeconds(0.5f);
    ASSERT_TRUE(grind->grinding());
    EXPECT_TRUE(Model().GetBool("Zipwing/RailGrinding"));
    EXPECT_NEAR(TiltNoseUp(), GetParam().noseUp, 0.01f);

    for (int frame = 0; frame < 30 && grind->grinding(); ++frame) Jump();
    ASSERT_FALSE(grind->grinding());
    StepSeconds(0.5f);
    EXPECT_FALSE(Model().GetBool("Zipwing/RailGrinding"));
    EXPECT_NEAR(TiltNoseUp(), 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Rails, ZipwingTiltTest,
                         ::testing::Values(TiltCase{"Forward", 1, 0.5f}, TiltCase{"Reverse", -1, -0.5f}),
                         CaseName());

// ---- the form switch -------------------------------------------------------------------------------

// Switched away mid-run, the old model's flags are cleared; the human form's driver takes over and
// a return brings a fresh speed driver with its own model.
TEST_F(ZipwingAnimationTest, SwitchedAwayMidRunTheFlagsClearAndTheReturningFormStartsAfresh) {
    ReachSuperSpeed();
    Stick({0, 1});
    StepFrames(3);
    engine::Animator& old = Model();
    ASSERT_TRUE(old.GetBool("Zipwing/SuperSpeed"));
    const engine::Ref<engine::GameObject> oldHolder(driver->meshHolder());
    transformation->TransformActor(transformation->TemplateFor(Form("Jory")), false);
    EXPECT_FALSE(old.GetBool("Zipwing/SuperSpeed"));
    EXPECT_FALSE(old.GetBool("Zipwing/RailGrinding"));
    StepFrames(1);
    EXPECT_FALSE(oldHolder);
    EXPECT_EQ(Ability<Actor_Animation_Zipwing>(), nullptr);
    ASSERT_NE(Ability<Actor_Animation>(), nullptr) << "the human form's own driver";
    character->alienAbility1.UpdateButton(false);
    Stick({0, 0});
    StepSeconds(0.5f);

    Become("Zipwing");
    driver = Ability<Actor_Animation_Zipwing>();
    ASSERT_NE(driver, nullptr);
    superSpeed = Ability<Actor_SuperSpeed>();
    EXPECT_FALSE(Model().GetBool("Zipwing/SuperSpeed"));
    ReachSuperSpeed();
    StepFrames(1);
    EXPECT_TRUE(Model().GetBool("Zipwing/SuperSpeed"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Actor_Animation"), 0);
}

}  // namespace
