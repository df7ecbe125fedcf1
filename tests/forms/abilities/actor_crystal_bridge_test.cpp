#include "forms/abilities/actor_crystal_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/forms/crystal_form.h"
#include "content/sandbox/sandbox_gate.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "forms/abilities/actor_crystal_shield.h"
#include "forms/abilities/crystal_world.h"
#include "forms/ability_objects/crystal_bridge.h"
#include "player/movement/movement_source.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "world/props/actor_wind.h"
#include "world/props/wind_trigger.h"

namespace {

using engine::KeyCode;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

constexpr float kSpeed = veyran::content::kCrystalBridgeSpeed;

// Whether the mover still holds a request of the bridge.
bool HoldsBridgeRequests(Actor_Movement& mover) {
    return crystal_test::HoldsRequests(mover, Actor_CrystalBridge::kTag, true);
}

class CrystalBridgeTest : public crystal_test::CrystalWorld {
protected:
    CrystalBridgeTest() {
        Block("Floor", 0, 0, 60, 60);
        MakeHero();
        bridge = Ability<Actor_CrystalBridge>();
    }
    ~CrystalBridgeTest() override { Release(KeyCode::R); }

    // Up in the air by a jump of his own, as the jump button gives.
    void JumpUp() {
        hero.mover->Jump(8);
        StepFrames(5);
        ASSERT_FALSE(Grounded());
    }

    Actor_CrystalBridge* bridge = nullptr;
};

// ---- the glide ------------------------------------------------------------------------------------

TEST_F(CrystalBridgeTest, ATapOnTheGroundJumpsThenGlidesForFourTenthsAndTheBridgeOutlivesHim) {
    ASSERT_NE(bridge, nullptr);
    EventRecorder started(bridge->startedBridgingEvent());
    const engine::Vector3 start = Feet();
    Tap(KeyCode::R);
    EXPECT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Jumping);
    EXPECT_TRUE(hero.actor->gates().Holds(GateState::Bridging));
    StepSeconds(0.3f);
    EXPECT_GT(Feet().y, start.y + 1);       // the jump
    EXPECT_NEAR(Feet().z, start.z, 0.01f);  // straight up: the jump's zero request holds him
    EXPECT_EQ(started.count(), 0u);
    StepSeconds(0.12f);
    ASSERT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    EXPECT_EQ(started.count(), 1u);
    CrystalBridge* built = bridge->mostRecentBridge();
    ASSERT_NE(built, nullptr);
    ASSERT_NE(bridge->movementSourceLateral(), nullptr);
    EXPECT_EQ(bridge->movementSourceLateral()->priorityLevel(), MovementPriorityLevel::Cutscene);
    EXPECT_NE(bridge->gravityFreeze(), nullptr);

    const float glideStart = Feet().z;
    StepSeconds(0.34f);
    EXPECT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    StepSeconds(0.1f);
    EXPECT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::None);
    EXPECT_FALSE(HoldsBridgeRequests(*hero.mover));
    EXPECT_FALSE(hero.actor->gates().Holds(GateState::Bridging));
    EXPECT_EQ(bridge->mostRecentBridge(), nullptr);
    EXPECT_NEAR(Feet().z - glideStart, kSpeed * 0.42f, 0.6f);
    // A piece each 0.05 s of the glide: eight of them.
    const engine::Ref<CrystalBridge> left(built);
    ASSERT_TRUE(left);
    EXPECT_NEAR(static_cast<float>(left->bridgePieces().size()), 8, 1);
    StepSeconds(7);
    EXPECT_FALSE(left);  // removed whole, with its pieces, once none had been added for a while
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CrystalBridgeTest, ATapInTheAirBridgesAtOnceAndEndsFourTenthsLater) {
    JumpUp();
    Tap(KeyCode::R);
    EXPECT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    StepSeconds(0.34f);
    EXPECT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    StepSeconds(0.1f);
    EXPECT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::None);
}

TEST_F(CrystalBridgeTest, HoldingBridgesUntilHeLandsAndANewBridgeNeedsGroundFirst) {
    JumpUp();
    Hold(KeyCode::R);
    StepFrames(2);
    ASSERT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    float seconds = 0;
    while (bridge->bridgeState() != Actor_CrystalBridge::BridgeState::None && seconds < 6) {
        StepFrames(1);
        seconds += veyran::testing::RuntimeTest::kFrame;
    }
    EXPECT_GT(seconds, 1.0f);  // level at first, then sinking along the curve until he lands
    EXPECT_LT(seconds, 6.0f);
    EXPECT_TRUE(Grounded());
    Release(KeyCode::R);
    StepSeconds(0.3f);

    // Off the ground again at once: the landing reset him, so he may bridge.
    EXPECT_TRUE(bridge->groundedReset());
    JumpUp();
    Tap(KeyCode::R);
    EXPECT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    StepSeconds(0.5f);
    ASSERT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::None);
    ASSERT_FALSE(Grounded());
    Tap(KeyCode::R);  // still in the air since that bridge: refused
    EXPECT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::None);
    EXPECT_FALSE(bridge->CanBridge());
}

TEST_F(CrystalBridgeTest, TheStickSteersTheGlideAtTheTurnSpeed) {
    JumpUp();
    Hold(KeyCode::R);
    Hold(KeyCode::D);  // right, with the camera behind him: toward +x
    StepFrames(2);
    ASSERT_NE(bridge->rotationSource(), nullptr);
    const float before = bridge->rotationSource()->rotation();
    StepSeconds(0.2f);
    const float turned = engine::math::DeltaAngle(before, bridge->rotationSource()->rotation());
    EXPECT_GT(turned, 10);
    EXPECT_LT(turned, 0.22f * 120 + 1);  // never faster than the authored turn speed
    EXPECT_GT(bridge->turning(), 0);     // still turning right
    Release(KeyCode::D);
}

// ---- wind -----------------------------------------------------------------------------------------

struct WindCase {
    const char* name;
    float blowingYaw;  // degrees; he flies toward +z (yaw 0)
    float ratio;       // of his speed that is left
};

class CrystalBridgeWindTest : public crystal_test::CrystalWorld,
                              public ::testing::WithParamInterface<WindCase> {
protected:
    CrystalBridgeWindTest() {
        Block("Floor", 0, 0, 200, 200);
        veyran::content::HeroOptions options;
        options.extra = [](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.push_back(veyran::content::AddTriggerDetector(object));
        };
        hero = veyran::content::BuildHero(options);
        StepFrames(5);
        ToGlasshorn();
        StepSeconds(0.5f);
        bridge = Ability<Actor_CrystalBridge>();
    }

    // A volume around him, blowing toward `yaw`, its source a wall 40 m upwind.
    WindTrigger* Wind(float yaw) {
        engine::GameObject* volume = engine::GameObject::Create("Wind");
        volume->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        volume->transform().SetPosition({0, 2, 0});
        volume->transform().SetRotation(engine::math::YawRotation(yaw));
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({60, 10, 60});
        auto* wind = volume->AddComponent<WindTrigger>();
        wind->SetTimes(0, 0, 100);
        wind->SetWindPower(3);
        engine::GameObject* source = Block("Source", 0, 0, 80, 2, 20, 20);
        source->transform().SetPosition(volume->transform().position() -
                                        volume->transform().forward() * 40.0f);
        source->transform().SetRotation(engine::math::YawRotation(yaw));
        wind->SetBaseCollider(source->GetComponent<engine::BoxCollider>());
        return wind;
    }

    Actor_CrystalBridge* bridge = nullptr;
};

TEST_P(CrystalBridgeWindTest, BlowingWindSlowsTheGlideByItsAngleAndTurnsHimWithIt) {
    const WindCase& c = GetParam();
    WindTrigger* wind = Wind(c.blowingYaw);
    StepSeconds(0.3f);
    ASSERT_EQ(wind->windState(), WindTrigger::WindState::Wind);
    ASSERT_EQ(hero.actor->GetBehaviour<Actor_Wind>()->GetActiveWindTrigger(), wind);

    hero.mover->Jump(8);
    StepFrames(5);
    Tap(KeyCode::R);
    ASSERT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    StepFrames(1);  // the lateral request takes last frame's ratio
    EXPECT_NEAR(bridge->windSlowingRatio(), c.ratio, 0.03f);
    const engine::Vector3 lateral = bridge->movementSourceLateral()->movement();
    EXPECT_NEAR(std::hypot(lateral.x, lateral.z), kSpeed * c.ratio, 0.35f);
    // Turned toward the wind's heading, by 90 x ratio degrees a second: at least this frame's ratio,
    // and faster as the turn takes him out of the head wind, but never past 90 degrees a second.
    const float before = bridge->rotationSource()->rotation();
    StepFrames(5);
    const float after = bridge->rotationSource()->rotation();
    const float turned = std::fabs(engine::math::DeltaAngle(before, after));
    EXPECT_LE(turned, 90 * 0.1f + 0.01f);
    if (c.ratio < 1) {
        EXPECT_GE(turned, 90 * c.ratio * 0.1f - 0.01f);
        EXPECT_LT(std::fabs(engine::math::DeltaAngle(after, c.blowingYaw)),
                  std::fabs(engine::math::DeltaAngle(before, c.blowingYaw)));
    }
    Release(KeyCode::R);
}

INSTANTIATE_TEST_SUITE_P(Angles, CrystalBridgeWindTest,
                         ::testing::Values(WindCase{"HeadOn", 180, 0.25f}, WindCase{"At160", 160, 0.25f},
                                           WindCase{"Half", -142.5f, 0.625f}, WindCase{"At125", 125, 1},
                                           WindCase{"Side", 90, 1}),
                         veyran::testing::CaseName());

// ---- the pieces -----------------------------------------------------------------------------------

class CrystalBridgePiecesTest : public crystal_test::CrystalWorld {};

// The shipped bridge, with pieces laid along a line over a gap: each grows, stands two seconds,
// shrinks for one and goes; a hero put on them stands while they stand and falls once they shrink.
TEST_F(CrystalBridgePiecesTest, PiecesGrowStandShrinkAndGoUnderTheRunner) {
    Block("Low floor", 0, 0, 60, 60, -10);
    engine::GameObject* object = engine::Instantiate(*veyran::content::CrystalBridgeTemplate(), {0, 0, 0});
    ASSERT_NE(object, nullptr);
    MakeHero({0, 3, 0});  // built while nothing is under him: he falls to the low floor
    CrystalBridge* built = object->GetComponent<CrystalBridge>();
    ASSERT_NE(built, nullptr);
    const engine::Ref<CrystalBridge> left(built);  // the bridge goes with its last piece
    const float laid = 1.0f;                       // the piece's top sits this far below where it is laid
    for (int i = 0; i < 5; ++i) built->AddSection({0, 0, static_cast<float>(i)}, engine::math::Identity());
    ASSERT_EQ(built->bridgePieces().size(), 5u);
    EXPECT_LT(built->bridgePieces()[0].piece->transform().localScale().x, 0.05f);
    StepSeconds(0.9f);
    EXPECT_GT(built->bridgePieces()[0].piece->transform().localScale().x, 0.99f);

    // A hero dropped onto the grown pieces stands on them.
    hero.body->transform().SetPosition({0, 0.2f, 2});
    hero.controller->SetFallSpeed(0);
    StepSeconds(0.4f);
    EXPECT_TRUE(Grounded());
    EXPECT_NEAR(Feet().y, -laid, 0.05f);
    StepSeconds(0.9f);  // 2.2 s: shrinking
    EXPECT_LT(built->bridgePieces()[0].piece->transform().localScale().x, 0.8f);
    StepSeconds(1.0f);  // 3.2 s: gone
    EXPECT_TRUE(!left || left->bridgePieces().empty());
    StepSeconds(0.5f);  // and the hero falls
    EXPECT_LT(Feet().y, -1.5f);
    StepSeconds(3);
    EXPECT_FALSE(left);
}

// ---- ending it from outside -----------------------------------------------------------------------

struct EndCase {
    const char* name;
    std::function<void(CrystalBridgeTest&)> end;
};

class CrystalBridgeEndTest : public CrystalBridgeTest, public ::testing::WithParamInterface<EndCase> {
public:
    using CrystalBridgeTest::bridge;
    using CrystalBridgeTest::globals;
    using CrystalBridgeTest::hero;
};

// Ended while jumping or while gliding, the bridge leaves nothing behind on the mover and does not
// come back: no glide starts afterwards from the jump that was under way.
TEST_P(CrystalBridgeEndTest, EndingItMidUseDestroysEveryRequestForGood) {
    for (bool gliding : {false, true}) {
        StepSeconds(1);
        ASSERT_TRUE(Grounded());
        const engine::Ref<Actor_CrystalBridge> current(Ability<Actor_CrystalBridge>());
        ASSERT_TRUE(current);
        Tap(KeyCode::R);
        if (gliding) StepSeconds(0.45f);
        ASSERT_EQ(current->bridgeState(), gliding ? Actor_CrystalBridge::BridgeState::Bridging
                                                  : Actor_CrystalBridge::BridgeState::Jumping);
        bridge = current.Get();
        GetParam().end(*this);
        // A form switched away takes the behaviour with it.
        EXPECT_TRUE(!current || current->bridgeState() == Actor_CrystalBridge::BridgeState::None) << gliding;
        EXPECT_FALSE(HoldsBridgeRequests(*hero.mover)) << gliding;
        StepSeconds(0.6f);
        EXPECT_FALSE(HoldsBridgeRequests(*hero.mover)) << gliding;
        EXPECT_TRUE(!current || current->bridgeState() == Actor_CrystalBridge::BridgeState::None) << gliding;
        if (!Ability<Actor_CrystalBridge>()) {  // back to the crystal form for the second round
            ToGlasshorn();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CrystalBridgeEndTest,
    ::testing::Values(EndCase{"MissionQuit",
                              [](CrystalBridgeTest&) { Missions::missionQuitEvent().Invoke(nullptr); }},
                      EndCase{"BehaviourRemoved",
                              [](CrystalBridgeTest& t) {
                                  CrystalBridgeEndTest& e = static_cast<CrystalBridgeEndTest&>(t);
                                  e.hero.actor->RemoveBehaviour(e.bridge);
                              }},
                      EndCase{"FormSwitchedAway",
                              [](CrystalBridgeTest& t) {
                                  CrystalBridgeEndTest& e = static_cast<CrystalBridgeEndTest&>(t);
                                  e.hero.transformation->TransformToJory();
                              }}),
    veyran::testing::CaseName());

}  // namespace
