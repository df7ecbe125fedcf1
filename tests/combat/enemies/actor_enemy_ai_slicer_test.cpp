/*
 * Drives the slicer enemy through simulated fights and checks which states it passes through, in
 * what order and with which movement. The fixture supplies a floor, a seeded random source and two
 * attack prefabs; each test then adds a lead and one or more slicers, steps the world and reads
 * the brain. Aggro and damage calls change the state inside the call, so several checks come
 * before the next frame is stepped. Others sample the state after each frame, where a state
 * entered and left within one frame does not show.
 */
#include "combat/enemies/actor_enemy_ai_slicer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/attacks/attack.h"
#include "enemy_world.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "progression/application_config_data.h"

namespace enemy_test {
namespace {

struct Blade {
    TestEnemy body;
    Actor_EnemyAI_Slicer* brain = nullptr;

    const std::string& state() const { return brain->stateName(); }
};

// A slicer facing +z at the origin: too close within 1, stops approaching within 3, strikes within 5.
class SlicerTest : public EnemyWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        // A fixed seed repeats the same random draws on each run, so a fight that must show both
        // attacks does not depend on luck.
        engine::Random::Seed(3);
        Floor();
        for (const char* name : {"Slice A", "Slice B"})
            slices.push_back(engine::Assets::Create<engine::Prefab>(name, [](engine::GameObject& root) {
                Attack* attack = root.AddComponent<Attack>();
                attack->SetTimeMode(Attack::TimeMode::Fixed);
                attack->SetLength(0.6f);
            }));
    }

    Blade MakeSlicer(const Vector3& feet = {0, 0, 0}, float runSpeed = 4) {
        Blade b;
        // The callback fills b.brain while MakeEnemy runs, and the result is assigned to b.body
        // alone, so the brain pointer survives and can be configured below.
        b.body = MakeEnemy("Slicer", feet + Vector3(0, kHalfHeight + 0.1f, 0),
                           [&b](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                               list.push_back(b.brain = o.AddComponent<Actor_EnemyAI_Slicer>());
                           });
        b.brain->SetRunSpeed(runSpeed);
        b.brain->SetWeight(2);
        b.brain->SetGetHitCurve(engine::AnimationCurve::Constant(0, 1, 1));
        b.brain->SetAttackDistanceRange({1, 5});
        b.brain->SetAttackPrefabs(slices[0], slices[1]);
        return b;
    }

    std::vector<const engine::Prefab*> slices;
};

TEST_F(SlicerTest, ItApproachesWaitsAndStrikesWithBothAttacksOverAFight) {
    MakePlayer("Lead", {0, 1.1f, 14});
    Blade slicer = MakeSlicer();
    std::set<std::string> seen;
    std::set<std::string> used;  // which attacks it swung
    std::vector<std::string> order;
    for (int frame = 0; frame < 6000; ++frame) {
        StepFrames(1);
        // Repeats are collapsed, so order[i - 1] is the state seen before order[i], however many
        // frames it lasted.
        if (order.empty() || order.back() != slicer.state()) order.push_back(slicer.state());
        seen.insert(slicer.state());
        // There is no current attack between swings. The first seven characters of the swing's
        // name, as in "Slice A", tell which prefab it was built from.
        if (const Attack* swing = slicer.body.attack->currentAttack())
            used.insert(swing->gameObject().name().substr(0, 7));
    }
    for (const char* state :
         {"State_Chilling", "State_Approaching", "State_WaitingToAttack", "State_Attacking"})
        EXPECT_EQ(seen.count(state), 1u) << state;
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_TRUE(order[i] != "State_Attacking" || order[i - 1] == "State_WaitingToAttack");
    EXPECT_EQ(used, (std::set<std::string>{"Slice A", "Slice B"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// It stands still (a run speed of 0) while the target is put where the test needs him.
TEST_F(SlicerTest, OnlyATargetInsideTheBandsMiddleEndsTheApproach) {
    // The band {1, 5} has its middle at (1 + 5) / 2 = 3, so these two distances fall just outside
    // and just inside it.
    for (float z : {3.02f, 2.98f}) {
        SCOPED_TRACE(z);
        TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 7});
        Blade slicer = MakeSlicer({0, 0, 0}, 0);
        ASSERT_TRUE(StepUntilState(*slicer.brain, "State_Approaching", 2));
        lead.MoveTo({0, 1.1f, z});
        const std::vector<std::string> order = StatesOver(*slicer.brain, 150);
        ASSERT_GE(order.size(), 2u);
        // Entry 0 is the approach itself. At 2.98 the wait follows directly; at 3.02 an idle spell
        // comes between, and the wait is entry 2 because 3.02 is still within the reach of 5.
        EXPECT_EQ(order[1], z < 3 ? "State_WaitingToAttack" : "State_Chilling");
        EXPECT_TRUE(z < 3 || order.at(2) == "State_WaitingToAttack") << "from its idle spell, within reach";
        // The next pass builds a new lead and slicer at the same places, so the old pair has to be
        // gone first.
        engine::DestroyImmediate(slicer.body.body.object);
        engine::DestroyImmediate(lead.body.object);
        StepFrames(1);
    }
}

TEST_F(SlicerTest, ATargetInsideTheInnerDistanceSendsItStraightIntoItsWaitFacingHimAtTheEnd) {
    TestPlayer lead = MakePlayer("Lead", {30, 1.1f, 0});
    Blade slicer = MakeSlicer({0, 0, 0}, 0);
    StepFrames(1);
    // Dropping and regaining the target makes the brain start afresh with the lead already at 0.6,
    // under the inner distance of 1.
    slicer.body.enemy->LoseAggro();
    lead.MoveTo({0.6f, 1.1f, 0});  // to its right, too close
    slicer.body.enemy->GainAggro(lead.actor());
    EXPECT_EQ(slicer.state(), "State_WaitingToAttack") << "through the retreat, in the same frame";
    ASSERT_TRUE(StepUntilState(*slicer.brain, "State_Attacking", 4));
    // Facing +z is 0 degrees, so a target straight along +x is at 90.
    EXPECT_NEAR(slicer.brain->targetRotation(), 90, 1);
}

TEST_F(SlicerTest, WithoutATargetItBacksAwayForTheRetreatsFullLengthThenChills) {
    Blade slicer = MakeSlicer();
    // No frame has been stepped yet: a distance of 0 is under the inner 1, so the retreat begins
    // at the spawn.
    EXPECT_EQ(slicer.state(), "State_Absconding");  // the distance reads 0 without a target
    StepFrames(2);
    EXPECT_LT(slicer.brain->targetMoveDirection().z, 0) << "away from its own facing";
    // Each idle spell it comes back to sends it off again, in the same frame.
    const std::vector<std::string> order = StatesOver(*slicer.brain, 200);
    EXPECT_EQ(order, (std::vector<std::string>{"State_Absconding"}));
}

TEST_F(SlicerTest, AShockPushesItLikeAnyHitAndNeitherStunsItNorSpreads) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 14});
    Blade slicer = MakeSlicer();
    Blade near = MakeSlicer({2, 0, 0});
    StepFrames(1);
    DamageInfo shock = HitFrom(lead.actor(), 1, {0, 0, -6});
    shock.damageType = DamageType::Electric;
    shock.shockStun = true;
    const float nearHealth = near.body.health->currentHealth();
    slicer.body.health->DamageReceived(shock);
    EXPECT_EQ(slicer.state(), "State_GettingHit");
    // The push of -6 divided by the weight of 2, under a curve held at 1, gives -3.
    EXPECT_NEAR(slicer.brain->movementSource()->movement().z, -3, 1e-4f);
    // The simple enemy is stunned 0.1 s into its push and spreads the shock 0.1 s later, so 0.3 s
    // is past both moments.
    StepSeconds(0.3f);
    EXPECT_FALSE(slicer.brain->shockStunned());
    EXPECT_FLOAT_EQ(near.body.health->currentHealth(), nearHealth);
    ASSERT_TRUE(StepUntilState(*slicer.brain, "State_Chilling", 0.3f));

    slicer.body.health->DamageReceived(HitFrom(lead.actor(), 1000, {0, 0, -6}));
    EXPECT_EQ(slicer.state(), "State_GettingHit");
    StepFrames(1);
    EXPECT_EQ(slicer.state(), "State_Dead");
    // On a living slicer these two calls lead to State_Frozen and then State_Chilling; a dead one
    // must ignore them.
    slicer.body.enemy->LoseAggro();
    slicer.body.enemy->GainAggro(lead.actor());
    EXPECT_EQ(slicer.state(), "State_Dead");
}

TEST_F(SlicerTest, LosingTheTargetFreezesItAndFindingHimAgainStartsAfresh) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 14});
    Blade slicer = MakeSlicer();
    ASSERT_TRUE(StepUntilState(*slicer.brain, "State_Approaching", 2));
    slicer.body.enemy->LoseAggro();
    lead.MoveTo({0, 1.1f, 300});
    EXPECT_EQ(slicer.state(), "State_Frozen");
    StepSeconds(1);
    EXPECT_EQ(slicer.state(), "State_Frozen");
    EXPECT_LT(glm::length(slicer.brain->targetMoveDirection()), 1e-4f);
    // The change comes from the call itself, with the lead still 300 away, and leads to the idle
    // state, not back to the interrupted approach.
    slicer.body.enemy->GainAggro(lead.actor());
    EXPECT_EQ(slicer.state(), "State_Chilling");
}

}  // namespace
}  // namespace enemy_test
