#include "player/movement/actor_zipwing_movement_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_super_speed.h"
#include "foundation/utility/extension_functions.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/character_world.h"
#include "player/traversal/actor_rail_grind.h"
#include "player/traversal/grind_rail.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Tier = Actor_SuperSpeed::SuperSpeedState;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

constexpr float kRun = 6;   // m/s
constexpr float kWalk = 2;  // m/s

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The speed form on a floor with its super speed, rail grind and movement control, input written
// by the tests and the stick read against a heading object left unturned (its up is +z). A rail
// runs along +x at a height of 2 m.
class ZipwingControlTest : public movement_test::CharacterWorld {
protected:
    void SetUp() override { Floor(); }
    void TearDown() override { runtime.reset(); }

    void Build(const Vector3& feet = {0, 0, 0}) {
        hero = MakeCharacter(feet, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            object.transform().SetEulerAngles({0, 90, 0});
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            superSpeed = object.AddComponent<Actor_SuperSpeed>();
            grind = object.AddComponent<Actor_RailGrind>();
            control = object.AddComponent<Actor_ZipwingMovementControl>();
            control->SetWalkSpeed(kWalk);
            control->SetRunSpeed(kRun);
            list.insert(list.end(), {sets.input, superSpeed, grind, control});
        });
        control->OverrideYawRotator(&engine::GameObject::Create("Camera Heading")->transform());
        StepFrames(5);
    }
    void Rail() {
        engine::GameObject* object = engine::GameObject::Create("Rail");
        std::vector<Vector3> vertices;
        for (int i = -30; i <= 30; ++i) vertices.emplace_back(static_cast<float>(i), 2, 0);
        object->AddComponent<engine::PathComponent>()->SetPath(engine::BezierPath::FromVertices(vertices));
        object->AddComponent<GrindRail>();
    }
    void Stick(const Vector2& axis) { character->moveAxis.SetAxisRaw(axis); }
    // Holds ability 1 until the charge is ready: super speed's first tier holds from the frame this
    // returns after, and the control has seen it in that frame.
    void ReachSuperSpeed() {
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
        character->alienAbility1.UpdateButton(true);  // held on, past its down edge
        for (int frame = 0; frame < 40 && superSpeed->superSpeedState() != Tier::Tier1; ++frame)
            StepFrames(1);
        ASSERT_EQ(superSpeed->superSpeedState(), Tier::Tier1);
    }
    void LetGoOfSuperSpeed() { character->alienAbility1.UpdateButton(false); }
    Vector3 Velocity() const { return control->userInputMovement()->movement(); }
    static float Heading(const Vector3& v) {
        return Corvo::Common::Utility::ExtensionFunctions::AngleInDegrees({v.x, v.z});
    }

    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_SuperSpeed* superSpeed = nullptr;
    Actor_RailGrind* grind = nullptr;
    Actor_ZipwingMovementControl* control = nullptr;
};

// ---- super speed ------------------------------------------------------------------------------------

TEST_F(ZipwingControlTest, AtSuperSpeedTheStickSteersASmoothedHeadingAtFullSpeed) {
    Build();
    ReachSuperSpeed();
    Stick({0, 0.5f});  // how far it is pushed does not matter
    StepFrames(1);
    ExpectNear(Velocity(), {0, 0, 30});
    EXPECT_EQ(control->superSpeedSpeed(), 1);

    Stick({1, 0});
    StepFrames(1);
    const float turned = Heading(Velocity());
    EXPECT_GT(turned, 0.5f);
    EXPECT_LT(turned, 45) << "a damped turn, not a snap";
    EXPECT_NEAR(glm::length(Velocity()), 30, 1e-3f);
    StepSeconds(1.5f);
    ExpectNear(Velocity(), {30, 0, 0}, 0.05f);
    EXPECT_NEAR(control->currentRotation(), 90, 0.1f);
}

TEST_F(ZipwingControlTest, ReleasedItCoastsToAStopAndTakesOffAgainFromTheStick) {
    Build();
    ReachSuperSpeed();
    EventRecorder takeOffs(control->takeOffEvent());
    Stick({0, 1});
    StepFrames(1);
    EXPECT_EQ(takeOffs.count(), 1u) << "it stood still before the tier began";
    takeOffs.clear();
    Stick({0, 0});
    StepFrames(20);  // 0.4 s
    EXPECT_NEAR(control->superSpeedSpeed(), 0.6f, 1e-3f);
    ExpectNear(Velocity(), {0, 0, 18}, 0.05f);  // along the heading it had
    StepFrames(19);                             // 0.78 s
    EXPECT_FALSE(control->stopped()) << "the throttle is still above 0.2";
    StepFrames(2);  // 0.82 s
    EXPECT_TRUE(control->stopped());
    EXPECT_EQ(takeOffs.count(), 0u);

    Stick({-1, 0});
    StepFrames(1);
    EXPECT_EQ(takeOffs.count(), 1u);
    ExpectNear(Velocity(), {-30, 0, 0});  // from a stop the stick's direction is taken at once
    StepFrames(3);
    EXPECT_EQ(takeOffs.count(), 1u);
}

TEST_F(ZipwingControlTest, PushedAgainWhileCoastingItResumesWithoutATakeOff) {
    Build();
    ReachSuperSpeed();
    Stick({0, 1});
    StepFrames(1);
    EventRecorder takeOffs(control->takeOffEvent());
    Stick({0, 0});
    StepFrames(25);  // 0.5 s: throttle 0.5
    Stick({1, 0});
    StepFrames(1);
    EXPECT_EQ(takeOffs.count(), 0u);
    EXPECT_EQ(control->superSpeedSpeed(), 1);
    EXPECT_LT(Heading(Velocity()), 45) << "it turns toward the new heading";
}

// Outside the first tier the stick sets the velocity as it does for every form; letting go of the
// charge drops the throttle at once.
TEST_F(ZipwingControlTest, OutsideTheFirstTierTheOrdinaryStickRulesHold) {
    Build();
    ReachSuperSpeed();
    Stick({0, 1});
    StepFrames(3);
    LetGoOfSuperSpeed();
    Stick({1, 0});
    StepFrames(1);
    EXPECT_EQ(superSpeed->superSpeedState(), Tier::None);
    ExpectNear(Velocity(), {kRun, 0, 0});
    EXPECT_EQ(control->superSpeedSpeed(), 0);
    EXPECT_FALSE(control->stopped());
    Stick({0, 0.5f});
    StepFrames(1);
    ExpectNear(Velocity(), {0, 0, kWalk});
    Stick({0, 0});
    StepFrames(1);
    ExpectNear(Velocity(), {0, 0, 0});
    EXPECT_TRUE(control->stopped());
}

// ---- the rail's momentum ---------------------------------------------------------------------------

struct ExitCase {
    const char* name;
    Vector2 stickAtExit;
    Vector3 exit;  // the direction the momentum starts along
};

class ZipwingControlExitTest : public ZipwingControlTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ZipwingControlExitTest, AfterAGrindTheVelocityBlendsFromTheRailsExitBackToTheStick) {
    Rail();
    Build({0, 2.5f, 0});
    ASSERT_TRUE(grind->grinding());
    StepSeconds(0.3f);  // facing along the rail, +x
    Stick(GetParam().stickAtExit);
    StepFrames(1);
    grind->Dismount();
    ExpectNear(control->lastGrindForward(), GetParam().exit);

    Stick({0, -1});  // afterwards the stick pulls straight back
    const Vector3 stick(0, 0, -kRun);
    const auto blend = [&](float seconds) {
        const float k = engine::math::Clamp01(1 - seconds / 1.5f);
        return stick + (GetParam().exit * kRun - stick) * k;
    };
    StepFrames(1);
    ExpectNear(Velocity(), blend(kFrame));
    StepFrames(36);
    ExpectNear(Velocity(), blend(0.74f));
    StepFrames(38);  // 1.5 s
    ExpectNear(Velocity(), stick);
    StepFrames(50);
    ExpectNear(Velocity(), stick);
    EXPECT_NEAR(control->timeSinceGrinding(), 2.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Exits, ZipwingControlExitTest,
                         ::testing::Values(ExitCase{"StickAtRest", {0, 0}, {1, 0, 0}},
                                           ExitCase{"StickBarelyPushed", {0, 0.15f}, {1, 0, 0}},
                                           ExitCase{"StickPushedSideways", {0, 1}, {0.5f, 0, 0.5f}},
                                           ExitCase{"StickHalfBack", {0, -0.5f}, {0.5f, 0, -0.25f}}),
                         veyran::testing::CaseName());

TEST_F(ZipwingControlTest, BeforeAnyGrindTheStickAloneCounts) {
    Build();
    EXPECT_GT(control->timeSinceGrinding(), 99) << "it counts down from 100 toward 10";
    Stick({0, 1});
    StepFrames(1);
    ExpectNear(Velocity(), {0, 0, kRun});
}

}  // namespace
