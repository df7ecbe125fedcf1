/*
 * Flies a hovering enemy around a player and checks its hover heights, its changes of state, its
 * reach, its grapple stun, its ledge test and its answer to hits. The fixture's setup creates the
 * attack prefab that the flyer's builder hands to the brain, so it must run before a flyer is
 * made. Tests step the world and compare the brain's state with the height set on the mover.
 * Grapples, hits and changes of aggro are fired directly, and most of them are expected to change
 * the state within the call, before another frame is stepped.
 */
#include "combat/enemies/actor_enemy_ai_flyer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/attacks/attack.h"
#include "enemy_world.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "player/movement/movement_source.h"
#include "player/traversal/grappling_point.h"
#include "progression/application_config_data.h"

namespace enemy_test {
namespace {

struct Flying {
    TestHoverEnemy body;
    Actor_EnemyAI_Flyer* brain = nullptr;
    GrapplingPoint* point = nullptr;

    const std::string& state() const { return brain->stateName(); }
    // The height the mover is told to hold, not where the body is. It switches at once, while the
    // body's position follows over the next frames.
    float floatHeight() const { return body.body.mover->floatHeight(); }
};

// Metres above its target's centre, a metre above the floor: under the 2 of the ledge test, so it can
// approach.
constexpr float kHigh = 0.9f;
// Must differ from kHigh, since the tests tell high flight from low by comparing the exact value.
constexpr float kLow = 0.3f;

class FlyerTest : public EnemyWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Random::Seed(5);
        Floor();
        dive = engine::Assets::Create<engine::Prefab>("Dive", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(0.5f);
        });
    }

    // A run speed of 0 keeps the flyer where it is put, and a larger high value lifts it out of
    // range of the ledge test.
    Flying MakeFlyer(const Vector3& at = {0, 2, 0}, float runSpeed = 4, float high = kHigh) {
        Flying f;
        f.body = MakeEnemy<Actor_MovementHover>(
            "Flyer", at, [&f](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                engine::GameObject* hook = engine::GameObject::Create("Flyer Point");
                hook->transform().SetParent(&o.transform(), false);
                f.point = hook->AddComponent<GrapplingPoint>();
                f.brain = o.AddComponent<Actor_EnemyAI_Flyer>();
                f.brain->SetGrapplingPoint(f.point);
                list.push_back(f.brain);
            });
        f.body.body.mover->SetHeightWiggle(0, 1);
        f.brain->SetRunSpeed(runSpeed);
        // A push is force divided by weight, so a hit with a force of 6 moves it at 3. The flat
        // curve below keeps that value unchanged while the push lasts.
        f.brain->SetWeight(2);
        f.brain->SetGetHitCurve(engine::AnimationCurve::Constant(0, 1, 1));
        f.brain->SetAttackDistanceRange({0, 3});
        f.brain->SetAttackPrefab(dive);
        f.brain->SetHoverHeights(high, kLow);
        return f;
    }

    const engine::Prefab* dive = nullptr;
};

TEST_F(FlyerTest, ItCirclesHighDivesLowToWaitAndStrikeAndClimbsToRetreat) {
    MakePlayer("Lead", {0, 1.1f, 10});
    Flying flyer = MakeFlyer();
    EXPECT_EQ(flyer.state(), "State_Chilling");
    std::map<std::string, std::set<float>> heights;  // the hover heights each state flew at
    std::vector<std::string> order{flyer.state()};
    for (int frame = 0; frame < 6000; ++frame) {
        StepFrames(1);
        heights[flyer.state()].insert(flyer.floatHeight());
        if (order.back() != flyer.state()) order.push_back(flyer.state());
    }
    // Looking up a state that was never visited gives an empty set, which fails too. So this
    // proves that each state was reached as well as that it kept to one height.
    for (const char* state : {"State_Chilling", "State_Approaching", "State_Absconding"})
        EXPECT_EQ(heights[state], std::set<float>{kHigh}) << state;
    for (const char* state : {"State_WaitingToAttack", "State_Attacking"})
        EXPECT_EQ(heights[state], std::set<float>{kLow}) << state;
    // Every neighbouring pair must be one of the listed changes. Going from State_Attacking
    // straight to State_Approaching, for example, would fail.
    for (size_t i = 1; i < order.size(); ++i) {
        const std::string& from = order[i - 1];
        const std::string& to = order[i];
        const bool allowed =
            (from == "State_Chilling" && (to == "State_WaitingToAttack" || to == "State_Approaching")) ||
            (from == "State_Approaching" && (to == "State_WaitingToAttack" || to == "State_Chilling")) ||
            (from == "State_WaitingToAttack" && to == "State_Attacking") ||
            (from == "State_Attacking" && (to == "State_Chilling" || to == "State_Absconding")) ||
            (from == "State_Absconding" && to == "State_Chilling");
        EXPECT_TRUE(allowed) << from << " -> " << to;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// It stays where it is (a run speed of 0) while its idle spell runs out.
TEST_F(FlyerTest, ItsIdleSpellEndsInALowWaitJustInsideReachAndInAnApproachJustOutside) {
    // The two distances lie 0.05 either side of the reach of 3. The flyer starts 0.9 above the
    // player's centre, so at z = 2.95 the straight line is about 3.08, already over 3. The case
    // passes only if reach is measured flat.
    for (float z : {2.95f, 3.05f}) {
        SCOPED_TRACE(z);
        TestPlayer lead = MakePlayer("Lead", {0, 1.1f, z});
        Flying flyer = MakeFlyer({0, 2, 0}, 0);
        const std::vector<std::string> order = StatesOver(*flyer.brain, 210);  // past its longest spell
        // Stops here if the state never changed, because order[1] is read below.
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[0], "State_Chilling");
        EXPECT_EQ(order[1], z < 3 ? "State_WaitingToAttack" : "State_Approaching");
        // Clears the pair away, so that the second distance is tried with one flyer and one player
        // again.
        engine::DestroyImmediate(flyer.body.body.object);
        engine::DestroyImmediate(lead.body.object);
        StepFrames(1);
    }
}

TEST_F(FlyerTest, AGrappledFlyerHoldsItsHeightHalfASecondThenSinksUntilTheStunEnds) {
    MakePlayer("Lead", {0, 1.1f, 10});
    Flying flyer = MakeFlyer();
    StepSeconds(1);
    ASSERT_EQ(flyer.state(), "State_Chilling");
    const float high = flyer.body.position().y;
    flyer.point->gotGrappledEvent().Invoke();
    EXPECT_EQ(flyer.state(), "State_Grappled");
    // The drop is bracketed: still high 0.45 s after the grapple, low by 0.55 s.
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(flyer.floatHeight(), kHigh);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(flyer.floatHeight(), kLow);
    StepSeconds(1);
    EXPECT_LT(flyer.body.position().y, high - 0.5f) << "pulled down";
    // The steps since the grapple now add up to 2.9 s and the stun still holds; the next 0.1 s
    // brings it to 3 s, where it must be over.
    StepSeconds(1.35f);
    EXPECT_EQ(flyer.state(), "State_Grappled");
    StepSeconds(0.1f);
    EXPECT_EQ(flyer.state(), "State_Chilling");
    EXPECT_FLOAT_EQ(flyer.floatHeight(), kHigh);
}

// The circling divides by the flat distance, which is 0 right above the target.
TEST_F(FlyerTest, RightAboveItsTargetItsCirclingStaysFinite) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 0});
    Flying flyer = MakeFlyer({0, 4, 0});
    for (int frame = 0; frame < 60; ++frame) {
        // Both are put back on one vertical line before each frame, each at its own height.
        // Otherwise the circling would carry the flyer off and the distance would no longer be 0.
        flyer.body.body.object->transform().SetPosition({0, flyer.body.position().y, 0});
        lead.MoveTo({0, lead.body.position().y, 0});
        StepFrames(1);
        ASSERT_EQ(flyer.state(), "State_Chilling");
        const Vector3 wanted = flyer.brain->targetMoveDirection();
        const Vector3 request = flyer.brain->movementSource()->movement();
        // Dividing 0 by 0 gives NaN, which would pass from the wanted direction into the movement
        // request and then the position, so all three are checked.
        ASSERT_TRUE(std::isfinite(wanted.x) && std::isfinite(wanted.z)) << frame;
        ASSERT_TRUE(std::isfinite(request.x) && std::isfinite(request.z)) << frame;
    }
    EXPECT_TRUE(std::isfinite(flyer.body.position().x) && std::isfinite(flyer.body.position().z));
}

// Its ledge test is the base's, measured from its own height: flying high, every step is a ledge.
TEST_F(FlyerTest, HoveringMoreThanTwoUnitsUpItsApproachOnlyTurnsButItsCirclingStillMoves) {
    MakePlayer("Lead", {8, 1.1f, 0});
    // Hovering 3.5 above the target's centre puts the ground out of range of the ledge test, which
    // kHigh stays within.
    Flying flyer = MakeFlyer({0, 4, 0}, 4, 3.5f);
    StepFrames(1);
    // Checked before the approach begins: the circling is not held back by the ledge test.
    EXPECT_GT(glm::length(flyer.brain->targetMoveDirection()), 0.5f) << "circling";
    ASSERT_TRUE(StepUntilState(*flyer.brain, "State_Approaching", 5));
    EXPECT_TRUE(flyer.brain->aboutToWalkOffLedge());
    EXPECT_EQ(flyer.body.body.mover->movementSpeedType(), Actor_Movement::MovementSpeedType::Idle);
    StepFrames(3);
    EXPECT_EQ(flyer.brain->targetMoveDirection(), Vector3(0, 0, 0));
    // DeltaAngle takes the shorter way round, so 359 and 1 degrees count as 2 apart, not 358.
    EXPECT_NEAR(engine::math::DeltaAngle(flyer.brain->targetRotation(), flyer.brain->angleToTarget()), 0, 1)
        << "facing its target";
}

TEST_F(FlyerTest, AHitKnocksItBackIntoItsCirclingAndAKillingHitEndsItsFight) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 10});
    Flying flyer = MakeFlyer();
    StepFrames(2);
    flyer.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    EXPECT_EQ(flyer.state(), "State_GettingHit");
    // A force of -6 over a weight of 2 gives -3, already in the request before any frame is
    // stepped.
    EXPECT_NEAR(flyer.brain->movementSource()->movement().z, -3, 1e-4f);
    ASSERT_TRUE(StepUntilState(*flyer.brain, "State_Chilling", 0.6f));
    // Losing the target freezes the brain and gaining one starts it again from its idle state,
    // both within the call.
    flyer.body.enemy->LoseAggro();
    EXPECT_EQ(flyer.state(), "State_Frozen");
    flyer.body.enemy->GainAggro(lead.actor());
    EXPECT_EQ(flyer.state(), "State_Chilling");
    flyer.body.health->DamageReceived(HitFrom(lead.actor(), 1000, {0, 0, -6}));
    StepFrames(1);
    EXPECT_EQ(flyer.state(), "State_Dead");
    flyer.point->gotGrappledEvent().Invoke();
    // Four seconds outlast the 3 s grapple stun, so a grapple that had taken hold of the dead
    // flyer would have brought it back to State_Chilling by now.
    StepSeconds(4);
    EXPECT_EQ(flyer.state(), "State_Dead");
}

}  // namespace
}  // namespace enemy_test
