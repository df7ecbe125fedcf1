/*
 * Drives one warper enemy through its states in a stepped world and reads the outcome from state
 * names, positions, mover settings and the visibility of its mesh. The tests place a player first,
 * then build the warper through the fixture's factory, which wires brain, mesh, particles and
 * grappling point together. From there they step frames or seconds and raise hits, grapple events
 * or a lost target by hand. The fixed random seed and the strike template have to be in place
 * before a warper is built. Time checks come in pairs just before and just after a moment, so they
 * pin durations without needing exact frames.
 */
#include "combat/enemies/actor_enemy_ai_warper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "combat/attacks/attack.h"
#include "enemy_world.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "player/traversal/grappling_point.h"
#include "progression/application_config_data.h"

namespace enemy_test {
namespace {

// Handles into one built warper. The pointers do not own what they point at: once the body object
// is destroyed, brain, puff and the rest must not be used again.
struct Warping {
    TestHoverEnemy body;
    Actor_EnemyAI_Warper* brain = nullptr;
    engine::GameObject* mesh = nullptr;
    engine::ParticleSystem* puff = nullptr;
    GrapplingPoint* point = nullptr;

    const std::string& state() const { return brain->stateName(); }
};

// A warper on the hover mover: it keeps 4 to 6 units from its target and warps or strikes within 10.
class WarperTest : public EnemyWorld {
protected:
    // Seeding before anything rolls makes the mix of warps and strikes the same on each run, which
    // the tests that wait for a warp depend on.
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Random::Seed(11);
        Floor();
        zap = engine::Assets::Create<engine::Prefab>("Zap", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            // A fixed length of half a second lets a strike run out by itself, so the warper can
            // go back to approaching.
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(0.5f);
        });
    }

    Warping MakeWarper(const Vector3& at = {0, 2, 0}) {
        Warping w;
        // The callback fills w by reference while MakeEnemy is still running, and the result is
        // then assigned to w.body alone, so the fields set inside survive. The brain must exist by
        // the time the call returns, because the setters below use it.
        w.body = MakeEnemy<Actor_MovementHover>(
            "Warper", at, [&w](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                w.mesh = engine::GameObject::Create("Warper Mesh");
                w.mesh->transform().SetParent(&o.transform(), false);
                engine::GameObject* hook = engine::GameObject::Create("Warper Point");
                hook->transform().SetParent(&o.transform(), false);
                w.point = hook->AddComponent<GrapplingPoint>();
                w.point->SetGrapplePointType(GrapplingPoint::GrapplePointType::PullToMe);
                w.brain = o.AddComponent<Actor_EnemyAI_Warper>();
                w.brain->SetGrapplingPoint(w.point);
                list.push_back(w.brain);
            });
        w.body.enemy->SetEnemyType(EnemyType::Warper);
        w.body.body.mover->SetHeightWiggle(0, 1);
        w.brain->SetRunSpeed(4);
        w.brain->SetWeight(2);
        w.brain->SetGetHitCurve(engine::AnimationCurve::Constant(0, 1, 1));
        w.brain->SetAttackDistanceRange({0, 10});
        w.brain->SetApproachDistanceRange({4, 6});
        w.brain->SetAttackPrefab(zap);
        w.brain->SetMesh(w.mesh);
        w.puff = w.body.body.object->AddComponent<engine::ParticleSystem>();
        w.brain->SetWarpParticles(w.puff);
        // The first height is the one it normally floats at, the second the one it drops to during
        // a grapple.
        w.brain->SetHoverHeights(2, 0.5f);
        return w;
    }

    // Steps until the warper starts a warp, at most a minute of fighting.
    bool StepUntilWarping(const Warping& w) { return StepUntilState(*w.brain, "State_Warping", 60); }

    // The height the mover aims for, not where the body is. It can jump from 2 to 0.5 at once
    // while the body takes time to follow.
    float FloatHeight(const Warping& w) const { return w.body.body.mover->floatHeight(); }

    const engine::Prefab* zap = nullptr;
};

// With the player at z 5 the flat distance is 5, inside both the band of 4 to 6 and the reach of
// 10, so warping and striking are both open from the start.
TEST_F(WarperTest, ItHoldsItsBandThenWarpsOrWaitsAndStrikes) {
    MakePlayer("Lead", {0, 1.1f, 5});
    Warping warper = MakeWarper();
    EXPECT_EQ(warper.state(), "State_Approaching");
    std::set<std::string> seen;
    // Holds changes of state only, sampled once a frame: many frames of approaching followed by a
    // warp leave just two entries.
    std::vector<std::string> order{warper.state()};
    for (int frame = 0; frame < 4000 && seen.size() < 4; ++frame) {
        StepFrames(1);
        seen.insert(warper.state());
        if (order.back() != warper.state()) order.push_back(warper.state());
    }
    // Comparing whole sets fails on a missing state and also on an unexpected one that took a
    // place among the four.
    EXPECT_EQ(seen, (std::set<std::string>{"State_Approaching", "State_Warping", "State_WaitingToAttack",
                                           "State_Attacking"}));
    // Checks each neighbouring pair. Nothing hits or grapples the warper here, so those states
    // have no place in the table, and a strike has to be reached through the wait, not straight
    // from a warp.
    for (size_t i = 1; i < order.size(); ++i) {
        const std::string& from = order[i - 1];
        const std::string& to = order[i];
        const bool allowed =
            (from == "State_Approaching" && (to == "State_Warping" || to == "State_WaitingToAttack")) ||
            (from == "State_Warping" && to == "State_Approaching") ||
            (from == "State_WaitingToAttack" && to == "State_Attacking") ||
            (from == "State_Attacking" && to == "State_Approaching");
        EXPECT_TRUE(allowed) << from << " -> " << to;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

struct BandCase {
    const char* name;
    float distance;
    float towardTarget;  // the sign of its wanted speed toward the target
};

class WarperBandTest : public WarperTest, public ::testing::WithParamInterface<BandCase> {};

// Out of its attack reach (a reach of 3) it only keeps the band.
TEST_P(WarperBandTest, ItClosesInBacksOffOrHoversInPlaceTurningOnlyWhileItsFlagIsSet) {
    MakePlayer("Lead", {GetParam().distance, 1.1f, 0});  // to its right
    Warping warper = MakeWarper();
    // All three distances, 8, 5 and 3.5, lie beyond a reach of 3, so neither a warp nor a strike
    // can interrupt the approach.
    warper.brain->SetAttackDistanceRange({0, 3});
    warper.brain->SetWiggle(0, 1);
    float previous = warper.brain->targetRotation();
    bool turned = false;
    for (int frame = 0; frame < 150; ++frame) {
        StepFrames(1);
        // Puts the body back on the spot each frame so the distance stays that of the case.
        // Otherwise, at a run speed of 4, the warper starting at 8 would soon cross the 2 units to
        // the band's edge. Height is left to the mover.
        warper.body.body.object->transform().SetPosition({0, warper.body.position().y, 0});
        EXPECT_EQ(warper.state(), "State_Approaching");
        const float along = warper.brain->targetMoveDirection().x;
        if (GetParam().towardTarget == 0) {
            EXPECT_EQ(warper.brain->targetMoveDirection(), Vector3(0, 0, 0));
            EXPECT_EQ(warper.body.body.mover->movementSpeedType(), Actor_Movement::MovementSpeedType::Idle);
            // Compares with the rotation of the frame before: it may change only in a frame where
            // the flag is set.
            EXPECT_TRUE(warper.brain->rotatingTowardsTarget() || warper.brain->targetRotation() == previous)
                << frame;
            turned |= warper.brain->targetRotation() != previous;
        } else {
            // The player lies along positive x, so the sign folds both directions into one check:
            // backing off at -4 times -1 gives 4, above 3.9.
            EXPECT_GT(along * GetParam().towardTarget, 3.9f) << frame;
            EXPECT_EQ(warper.body.body.mover->movementSpeedType(), Actor_Movement::MovementSpeedType::Run);
        }
        previous = warper.brain->targetRotation();
    }
    // Without this the hovering case would also pass if the warper never turned at all. The moving
    // cases do not track turning and pass here.
    EXPECT_TRUE(GetParam().towardTarget != 0 || turned) << "while its flag was set";
}

INSTANTIATE_TEST_SUITE_P(Band, WarperBandTest,
                         ::testing::Values(BandCase{"Beyond", 8, 1}, BandCase{"Within", 5, 0},
                                           BandCase{"TooNear", 3.5f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WarperTest, AWarpHidesItAndShowsItAgainAtAFlankingPointAsFarFromTheTarget) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 5});
    Warping warper = MakeWarper();
    ASSERT_TRUE(StepUntilWarping(warper));
    EXPECT_TRUE(warper.brain->warping());
    EXPECT_FALSE(warper.mesh->activeSelf());
    EXPECT_TRUE(warper.puff->isPlaying());
    // Both positions are taken as the warp starts. Distances ignore height, since player and
    // warper float at different levels.
    const Vector3 target = lead.body.position();
    const Vector3 from = warper.body.position();
    const float distance = std::hypot(from.x - target.x, from.z - target.z);

    warper.point->gotGrappledEvent().Invoke();  // the grapple has no hold on it now
    EXPECT_EQ(warper.state(), "State_Warping");

    // Still hidden after 1.45 seconds and back after 1.55, which puts the end of the hidden part
    // at about 1.5 seconds.
    StepSeconds(1.45f);
    EXPECT_TRUE(warper.brain->warping());
    StepSeconds(0.1f);
    EXPECT_FALSE(warper.brain->warping());
    EXPECT_TRUE(warper.mesh->activeSelf());
    EXPECT_EQ(warper.state(), "State_Warping");  // showing for half a second
    const Vector3 to = warper.body.position();
    EXPECT_NEAR(std::hypot(to.x - target.x, to.z - target.z), distance, 0.05f);
    // The angle swept around the target, not the turn of the body. DeltaAngle takes the short way
    // round and fabs accepts either side, so bearings of 180 and 250 give 70, within 35 to 149.
    const float turned = std::fabs(
        engine::math::DeltaAngle(engine::math::YawOf(from - target), engine::math::YawOf(to - target)));
    EXPECT_GE(turned, 35 - 0.5f);
    EXPECT_LE(turned, 149 + 0.5f);
    ASSERT_TRUE(StepUntilState(*warper.brain, "State_Approaching", 0.6f));
}

TEST_F(WarperTest, InATightSpaceItShowsAgainWhereItVanishedTwoSecondsLater) {
    MakePlayer("Lead", {0, 1.1f, 5});
    Warping warper = MakeWarper();
    // Four overlapping walls close a cell around the warper, each 1.2 units away and reaching from
    // 0 to 8 in height, so no flanking point outside can be used. The coordinate that is not zero
    // decides which side of the box is thin.
    for (const Vector3& wall :
         {Vector3(1.2f, 4, 0), Vector3(-1.2f, 4, 0), Vector3(0, 4, 1.2f), Vector3(0, 4, -1.2f)})
        Box("Wall", wall, wall.x != 0 ? Vector3(0.2f, 8, 3) : Vector3(3, 8, 0.2f));
    ASSERT_TRUE(StepUntilWarping(warper));
    const Vector3 from = warper.body.position();
    StepSeconds(1.55f);
    EXPECT_TRUE(warper.mesh->activeSelf());
    EXPECT_LT(glm::distance(Vector3(from.x, 0, from.z),
                            Vector3(warper.body.position().x, 0, warper.body.position().z)),
              0.05f);
    EXPECT_EQ(warper.state(), "State_Warping");
    ASSERT_TRUE(StepUntilState(*warper.brain, "State_Approaching", 0.6f));
}

// A warp cut short used to leave the body hidden and the grapple refusing the warper for good.
TEST_F(WarperTest, AWarpCutShortByAHitOrALostTargetShowsTheBodyAndEndsTheWarp) {
    for (bool byHit : {true, false}) {
        SCOPED_TRACE(byHit ? "a hit" : "a lost target");
        TestPlayer lead = MakePlayer("Lead", {byHit ? 0.0f : 15.0f, 1.1f, 5});
        Warping warper = MakeWarper({byHit ? 0.0f : 15.0f, 2, 0});
        ASSERT_TRUE(StepUntilWarping(warper));
        // Well short of the 1.5 seconds it stays hidden, so the mesh can only come back through
        // the interruption.
        StepSeconds(0.3f);
        if (byHit) {
            warper.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
            EXPECT_EQ(warper.state(), "State_GettingHit");
        } else {
            warper.body.enemy->LoseAggro();
            EXPECT_EQ(warper.state(), "State_Frozen");
        }
        // No frame is stepped after the interruption, so the clean-up has to happen on leaving the
        // warp, not in a later update.
        EXPECT_FALSE(warper.brain->warping());
        EXPECT_TRUE(warper.mesh->activeSelf());
        warper.point->gotGrappledEvent().Invoke();  // and the grapple holds it again
        EXPECT_EQ(warper.state(), "State_Grappled");
        // Clears the first pair away so that the second warper cannot take the first player as its
        // target.
        engine::DestroyImmediate(warper.body.body.object);
        engine::DestroyImmediate(lead.body.object);
    }
}

TEST_F(WarperTest, AGrappledWarperHoldsItsHoverHalfASecondThenSinksUntilTheStunEnds) {
    MakePlayer("Lead", {0, 1.1f, 5});
    Warping warper = MakeWarper();
    // The grapple must land outside a warp, where it would be refused; the assertion guards that.
    StepSeconds(0.5f);
    ASSERT_EQ(warper.state(), "State_Approaching");
    const float high = warper.body.position().y;
    warper.point->gotGrappledEvent().Invoke();
    EXPECT_EQ(warper.state(), "State_Grappled");
    // Counted from the grapple, the checks fall at 0.45, 0.55, 1.55, 2.9 and 3 seconds. The hover
    // height drops between the first two and the stun ends between the last two. Sinking from 2 to
    // 0.5 is 1.5 units, so asking for 1.2 leaves room for settling.
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(FloatHeight(warper), 2);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(FloatHeight(warper), 0.5f);
    StepSeconds(1);
    EXPECT_LT(warper.body.position().y, high - 1.2f) << "it sank";
    StepSeconds(1.35f);
    EXPECT_EQ(warper.state(), "State_Grappled");
    StepSeconds(0.1f);
    EXPECT_EQ(warper.state(), "State_Approaching");
    EXPECT_FLOAT_EQ(FloatHeight(warper), 2);
}

TEST_F(WarperTest, AHitKnocksItBackAndAKillingHitEndsItsFight) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 5});
    Warping warper = MakeWarper();
    StepFrames(2);
    warper.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    EXPECT_EQ(warper.state(), "State_GettingHit");
    ASSERT_TRUE(StepUntilState(*warper.brain, "State_Approaching", 0.6f));
    warper.body.health->DamageReceived(HitFrom(lead.actor(), 1000, {0, 0, -6}));
    StepFrames(1);
    EXPECT_EQ(warper.state(), "State_Dead");
    warper.point->gotGrappledEvent().Invoke();
    // Longer than the roughly 3 seconds of a grapple, so a stun that wrongly started would have
    // had time to end and wake it.
    StepSeconds(4);
    EXPECT_EQ(warper.state(), "State_Dead");
}

}  // namespace
}  // namespace enemy_test
