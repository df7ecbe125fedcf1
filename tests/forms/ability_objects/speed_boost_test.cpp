#include "forms/ability_objects/speed_boost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/sandbox/sandbox_gate.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/runtime.h"
#include "forms/abilities/actor_super_speed.h"
#include "player/actor/actor_teleport.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "player/movement/character_world.h"
#include "player/traversal/actor_scooter.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using engine::Vector3;
using State = Actor_SuperSpeed::SuperSpeedState;
using veyran::testing::EventRecorder;

constexpr float kSpeed = 20;     // m/s along the ground
constexpr float kHeight = 3;     // metres at the top of the arc
constexpr float kDistance = 12;  // metres from the ramp to the landing point
constexpr float kOffset = 1;     // metres added by the end
constexpr float kRampY = 0.5f;   // the ramp object's height

// A hump: 0 at both ends, 1 half way.
engine::AnimationCurve Hump() {
    return engine::AnimationCurve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
}

enum class Rider { SpeedForm, Scooter };

// A floor, a ramp at (0, 0.5, 6) facing +z (its volume 4 m wide, 1 m deep) and the hero at the
// origin facing +z: the speed form (its super speed and movement control) or the human form with
// his scooter; either has his own input, a teleport and a trigger detector.
class SpeedBoostTest : public movement_test::CharacterWorld {
public:
    void Build(Rider rider, const Vector3& feet = {0, 0, 0}, float yaw = 0) {
        Floor();
        engine::GameObject* object = engine::GameObject::Create("Ramp");
        object->SetLayer(Layer("Trigger"));
        object->transform().SetPosition({0, kRampY, 6});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({4, 3, 1});
        ramp = object->AddComponent<SpeedBoost>();
        ramp->SetLaunch(Hump(), kSpeed, kHeight, kDistance, kOffset);

        hero = MakeCharacter(feet, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            o.transform().SetEulerAngles({0, yaw, 0});
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(o, false);
            character = sets.character;
            list.push_back(sets.input);
            list.push_back(teleport = o.AddComponent<Actor_Teleport>());
            list.push_back(veyran::content::AddTriggerDetector(o));
            if (rider == Rider::SpeedForm) {
                list.push_back(superSpeed = o.AddComponent<Actor_SuperSpeed>());
                list.push_back(control = o.AddComponent<Actor_ZipwingMovementControl>());
            } else {
                list.push_back(scooter = o.AddComponent<Actor_Scooter>());
                scooter->SetScooterSpeed(14);
            }
        });
        if (control) control->OverrideYawRotator(&engine::GameObject::Create("Camera Heading")->transform());
        StepFrames(5);
    }

    void HoldAbility() {
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
        character->alienAbility1.UpdateButton(true);  // held on, past its down edge
    }
    void ReachSuperSpeed() {
        HoldAbility();
        ASSERT_GT(StepUntil([&] { return superSpeed->superSpeedState() == State::Tier1; }, 40), 0);
    }
    void RideScooter() {
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
        character->alienAbility1.UpdateButton(false);
        StepFrames(1);
        ASSERT_TRUE(scooter->scooterEnabled());
    }
    void Stick(float x, float y) { character->moveAxis.SetAxisRaw({x, y}); }
    const SpeedBoostInstance* Launch() const { return ramp->BoostOf(hero.actor); }
    // Steps until the launch starts; its start point is where the hero stands then.
    Vector3 RunIntoTheRamp(int limit = 100) {
        Stick(0, 1);
        EXPECT_GT(StepUntil([&] { return Launch() != nullptr; }, limit), 0) << "never launched";
        return hero.position();
    }
    // How many of the mover's requests carry the ramp's tag.
    size_t Held() const {
        size_t count = 0;
        for (const MovementSource* s : hero.mover->movementGroup().movementSources())
            count += s->tag() == "Speed Boost";
        for (const RotationSource* s : hero.mover->yawRotationGroup().rotationSources())
            count += s->tag() == "Speed Boost";
        for (const GravityFreeze* s : hero.mover->gravityFreezeGroup().gravityFreezes())
            count += s->tag() == "Speed Boost";
        return count;
    }
    // Frames from the launch's start until it has ended.
    int LaunchFrames() {
        Stick(0, 0);
        return StepUntil([&] { return Launch() == nullptr; }, 200);
    }

    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_SuperSpeed* superSpeed = nullptr;
    Actor_ZipwingMovementControl* control = nullptr;
    Actor_Scooter* scooter = nullptr;
    SpeedBoost* ramp = nullptr;
};

// ---- the launch -----------------------------------------------------------------------------------

TEST_F(SpeedBoostTest, AtSuperSpeedTheFormFliesTheArcToTheLandingPointAndIsLetGo) {
    Build(Rider::SpeedForm);
    EventRecorder boosted(superSpeed->beginSpeedBoostEvent());
    ReachSuperSpeed();
    const Vector3 start = RunIntoTheRamp();
    const Vector3 landing = ramp->LandingPoint();
    EXPECT_NEAR(landing.x, 0, 1e-4f);
    EXPECT_NEAR(landing.y, kRampY + kOffset, 1e-4f);  // the arc ends at 0
    EXPECT_NEAR(landing.z, 6 + kDistance, 1e-4f);
    EXPECT_EQ(boosted.count(), 1u);
    EXPECT_TRUE(superSpeed->beingSpeedBoosted());

    // The three requests, on his mover: nothing else moves him, no gravity, facing the landing.
    const SpeedBoostInstance* launch = Launch();
    ASSERT_NE(launch->movementSource, nullptr);
    EXPECT_EQ(launch->movementSource->priorityLevel(), MovementPriorityLevel::SpeedBoost);
    EXPECT_EQ(launch->movementSource->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(launch->movementSource->movement(), Vector3(0, 0, 0));
    ASSERT_NE(launch->rotationSource, nullptr);
    EXPECT_EQ(launch->rotationSource->priorityLevel(), RotationPriorityLevel::SpeedBoost);
    EXPECT_NEAR(launch->rotationSource->rotation(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(launch->rotationSource->smoothing(), 10);
    EXPECT_EQ(Held(), 3u);
    EXPECT_TRUE(hero.mover->gravityFreezeGroup().GravityFrozen());

    // Every step from the second on (the first places the body for the next): straight across the
    // ground, at the ramp's height plus the arc and the offset.
    Stick(0, 0);
    StepFrames(1);
    float highest = 0;
    for (int frame = 0; frame < 60 && Launch(); ++frame) {
        StepFrames(1);
        const Vector3 at = hero.position();
        const float along = (at.z - start.z) / (landing.z - start.z);
        if (along <= 0 || along >= 1) continue;
        EXPECT_NEAR(at.x, start.x + (landing.x - start.x) * along, 1e-3f) << frame;
        EXPECT_NEAR(at.y, kRampY + Hump().Evaluate(along) * kHeight + kOffset * along, 1e-3f) << frame;
        highest = std::max(highest, at.y);
    }
    EXPECT_GT(highest, kRampY + kHeight) << "over the top of the arc";
    EXPECT_EQ(Launch(), nullptr);
    EXPECT_EQ(Held(), 0u);
    EXPECT_FALSE(hero.mover->gravityFreezeGroup().GravityFrozen());
    EXPECT_FALSE(superSpeed->beingSpeedBoosted());
    EXPECT_NEAR(hero.position().z, landing.z, 0.5f);
    EXPECT_NEAR(hero.position().y, landing.y, 0.3f);
    EXPECT_EQ(ramp->boostCount(), 0u);
}

// The same ramp launches him again once the last launch has let him go.
TEST_F(SpeedBoostTest, AFinishedLaunchCanBeFollowedByAnother) {
    Build(Rider::SpeedForm);
    EventRecorder boosted(superSpeed->beginSpeedBoostEvent());
    ReachSuperSpeed();
    RunIntoTheRamp();
    ASSERT_GT(LaunchFrames(), 0);
    hero.object->transform().SetPosition({0, 0, 0});
    StepFrames(3);
    RunIntoTheRamp();
    EXPECT_EQ(boosted.count(), 2u);
}

// The scooter's launch is raised on the scooter and flies the same arc at 0.666 of the speed.
TEST_F(SpeedBoostTest, TheScooterFliesTheSameRampSlower) {
    Build(Rider::SpeedForm);
    ReachSuperSpeed();
    RunIntoTheRamp();
    const int speedForm = LaunchFrames();
    ASSERT_GT(speedForm, 0);

    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    superSpeed = nullptr;
    control = nullptr;
    Build(Rider::Scooter);
    EventRecorder boosted(scooter->speedBoostEvent());
    RideScooter();
    RunIntoTheRamp();
    EXPECT_EQ(boosted.count(), 1u);
    EXPECT_EQ(Held(), 3u);
    const int scooterFrames = LaunchFrames();
    ASSERT_GT(scooterFrames, 0);
    EXPECT_NEAR(static_cast<float>(scooterFrames) / speedForm, 1 / SpeedBoost::kScooterSpeedFactor, 0.08f);
    EXPECT_EQ(Held(), 0u);
}

// ---- who is not launched ----------------------------------------------------------------------------

TEST_F(SpeedBoostTest, ChargingOrOnFootTheRampIsPassedThrough) {
    Build(Rider::SpeedForm, {0, 0, 4.2f});
    HoldAbility();  // charging, not yet at super speed: he walks through at running speed
    Stick(0, 1);
    StepSeconds(0.44f);
    ASSERT_EQ(superSpeed->superSpeedState(), State::None);
    EXPECT_GT(hero.position().z, 6.5f) << "through the volume";
    EXPECT_EQ(ramp->boostCount(), 0u);

    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    superSpeed = nullptr;
    control = nullptr;
    Build(Rider::Scooter, {0, 0, 4});  // the scooter is put away
    Stick(0, 1);
    StepSeconds(2);
    EXPECT_EQ(ramp->boostCount(), 0u);
}

// Facing away from the ramp he is not launched, however long he stands in it at super speed; once
// he turns within 90 degrees of its facing, inside, he is.
TEST_F(SpeedBoostTest, FacingAwayHeIsNotLaunchedUntilHeTurnsInside) {
    Build(Rider::SpeedForm, {0, 0, 6}, 180);
    // A turn of the test's own, above the stick's.
    RotationSource facing(180, RotationPriorityLevel::Cutscene, "Facing", 0);
    hero.mover->yawRotationGroup().AddRotationSource(&facing);
    ReachSuperSpeed();
    StepFrames(10);
    EXPECT_EQ(ramp->boostCount(), 0u);
    facing.SetRotation(95);  // still more than 90 off
    StepFrames(5);
    EXPECT_EQ(ramp->boostCount(), 0u);
    facing.SetRotation(85);
    ASSERT_GT(StepUntil([&] { return Launch() != nullptr; }, 5), 0);
    facing.Destroy();
}

// ---- what ends a launch early -------------------------------------------------------------------------

TEST_F(SpeedBoostTest, ATeleportCancelsTheLaunchAndLetsGoAtOnce) {
    Build(Rider::SpeedForm);
    ReachSuperSpeed();
    RunIntoTheRamp();
    Stick(0, 0);
    StepFrames(5);
    ASSERT_NE(Launch(), nullptr);
    veyran::testing::StartTeleport(*teleport);
    StepFrames(1);
    EXPECT_EQ(Launch(), nullptr);
    EXPECT_EQ(Held(), 0u);  // the teleport holds a freeze of its own
    EXPECT_FALSE(superSpeed->beingSpeedBoosted());
}

TEST_F(SpeedBoostTest, ADestroyedRampCancelsItsLaunches) {
    Build(Rider::SpeedForm);
    ReachSuperSpeed();
    RunIntoTheRamp();
    StepFrames(3);
    engine::Destroy(&ramp->gameObject());
    StepFrames(1);
    EXPECT_EQ(Held(), 0u);
    EXPECT_FALSE(hero.mover->gravityFreezeGroup().GravityFrozen());
    EXPECT_FALSE(superSpeed->beingSpeedBoosted());
}

// Super speed taken off mid-launch leaves the launch to its end, which still lets everything go.
TEST_F(SpeedBoostTest, SuperSpeedTakenOffMidLaunchTheLaunchStillLetsGoAtItsEnd) {
    Build(Rider::SpeedForm);
    ReachSuperSpeed();
    RunIntoTheRamp();
    StepFrames(3);
    hero.actor->RemoveBehaviours({superSpeed});
    EXPECT_EQ(superSpeed->rimColorChange(), nullptr);
    ASSERT_GT(LaunchFrames(), 0);
    EXPECT_EQ(Held(), 0u);
    EXPECT_FALSE(hero.mover->gravityFreezeGroup().GravityFrozen());
    EXPECT_FALSE(superSpeed->beingSpeedBoosted());
}

TEST_F(SpeedBoostTest, ALaunchThatWouldNeverAdvanceIsRefused) {
    Build(Rider::SpeedForm);
    const Vector3 landing = ramp->LandingPoint();
    ramp->SetLaunch(Hump(), 0, kHeight, 30);
    ramp->SetLaunch(Hump(), kSpeed, kHeight, -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "speed and distance must be above 0"), 2);
    EXPECT_EQ(ramp->LandingPoint(), landing) << "it keeps its launch";
}

}  // namespace
