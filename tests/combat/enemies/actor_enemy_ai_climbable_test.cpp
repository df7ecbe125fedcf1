/*
 * Builds a giant in a simulated world and checks how it fights, takes hits, dies, lets players
 * pass through it and stops at a ledge. The fixture's setup has to run first, because the giant's
 * builder takes the two attack prefabs it creates by index. A test then places its players, steps
 * frames or seconds, and reads the result from the brain's state name, its movement request or the
 * count of sounds per event. Hits go straight to the health, and their cries are looked for one
 * step later, so where the steps fall is part of what is tested.
 */
#include "combat/enemies/actor_enemy_ai_climbable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/attacks/attack.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "enemy_world.h"
#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "player/camera/actor_camera2.h"
#include "progression/application_config_data.h"

namespace enemy_test {
namespace {

constexpr const char* kGetHit = "event:/Enemies/Giant/GetHit";
constexpr const char* kDie = "event:/Enemies/Giant/Die";
constexpr const char* kAttack = "event:/Enemies/Giant/Attack";

// Handles to one giant. They point at things living on the giant's object or a child of it, so
// none may be used once that object is destroyed.
struct Giant {
    TestEnemy body;
    Actor_EnemyAI_Climbable* brain = nullptr;
    engine::BoxCollider* back = nullptr;  // a collider to climb, never blocking the cameras

    const std::string& state() const { return brain->stateName(); }
};

class ClimbableTest : public EnemyWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Audio::LoadCatalog({{{kGetHit, 400}, {kDie, 400}, {kAttack, 400}}, {}});
        // A fixed seed makes the giant's draws the same on every run. A test that wants other
        // draws seeds again before it makes its giant.
        engine::Random::Seed(9);
        Floor();
        // The order counts: Stomp becomes attacks[0] and Sweep attacks[1].
        for (const char* name : {"Stomp", "Sweep"})
            attacks.push_back(engine::Assets::Create<engine::Prefab>(name, [](engine::GameObject& root) {
                Attack* attack = root.AddComponent<Attack>();
                attack->SetTimeMode(Attack::TimeMode::Fixed);
                attack->SetLength(1);
            }));
    }

    Giant MakeGiant(const Vector3& feet = {0, 0, 0}) {
        Giant g;
        // The enemy is placed by its centre, so the wanted foot position is raised by half the
        // height, and by 0.1 more to start clear of the floor. The callback must have run by the
        // time MakeEnemy returns, since the setters below use the brain pointer it stores.
        g.body = MakeEnemy("Giant", feet + Vector3(0, kHalfHeight + 0.1f, 0),
                           [&g](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                               auto* voice = o.AddComponent<Actor_Enemy_VO>();
                               voice->_getHitEvent = kGetHit;
                               voice->_dieEvent = kDie;
                               voice->_attackEvent = kAttack;
                               list.push_back(voice);
                               list.push_back(g.brain = o.AddComponent<Actor_EnemyAI_Climbable>());
                           });
        g.brain->SetRunSpeed(3);
        // A player placed at z = 2 is in reach from the start, while one at z = 12 has to be
        // walked up to.
        g.brain->SetAttackDistanceRange({0, 3});
        g.brain->SetAttackPrefabs(attacks[0], attacks[1]);
        g.brain->SetCharacterController(g.body.body.controller);
        engine::GameObject* back = engine::GameObject::Create("Giant Back");
        back->transform().SetParent(&g.body.body.object->transform(), false);
        g.back = back->AddComponent<engine::BoxCollider>();
        g.back->SetIsTrigger(true);  // it would push its own capsule about
        g.brain->AddCameraIgnore(g.back);
        return g;
    }

    // Counts every instance of the event so far, finished ones too: tests expect the number to
    // stand still over many seconds of silence. Compare it with an earlier count to find new
    // cries.
    static size_t Played(const char* path) { return engine::Audio::InstancesOf(path).size(); }

    std::vector<const engine::Prefab*> attacks;
};

TEST_F(ClimbableTest, ItWalksUpStrikesTheMomentItIsInReachAndRestsLongAfterEachBlow) {
    MakePlayer("Lead", {0, 1.1f, 12});
    Giant giant = MakeGiant();
    EXPECT_EQ(giant.state(), "State_Chilling");
    std::vector<std::string> order{giant.state()};
    for (int frame = 0; frame < 2000; ++frame) {
        StepFrames(1);
        // Only changes are stored, so neighbours in the list always differ. The state is sampled
        // after each frame.
        if (order.back() != giant.state()) order.push_back(giant.state());
    }
    const std::set<std::string> seen(order.begin(), order.end());
    // Equality works both ways: all three states must turn up, and no fourth one may.
    EXPECT_EQ(seen, (std::set<std::string>{"State_Chilling", "State_Approaching", "State_Attacking"}));
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_TRUE(order[i] != "State_Attacking" || order[i - 1] == "State_Chilling" ||
                    order[i - 1] == "State_Approaching");

    // It rests 7.5 s from each blow; still in reach, it strikes again at once, crying each time.
    const size_t before = Played(kAttack);
    // Steps to the very frame of the next cry, so that the rest below is timed from the start of a
    // blow. If none comes within 500 frames, the assertion after the loop fails.
    for (int frame = 0; frame < 500 && Played(kAttack) == before; ++frame) StepFrames(1);
    const size_t cries = Played(kAttack);
    ASSERT_EQ(cries, before + 1);
    // The two steps bracket the 7.5 s: silent at 7.45 s, struck again by 7.55 s.
    StepSeconds(7.45f);
    EXPECT_EQ(Played(kAttack), cries);
    StepSeconds(0.1f);
    EXPECT_EQ(giant.state(), "State_Attacking");
    EXPECT_EQ(Played(kAttack), cries + 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ClimbableTest, OverManySeedsItStrikesWithBothOfItsAttacks) {
    std::set<std::string> used;
    for (uint32_t seed = 1; seed <= 16 && used.size() < 2; ++seed) {
        // Seeding comes before the giant is made, so that its draws start from this seed.
        engine::Random::Seed(seed);
        TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 2});
        Giant giant = MakeGiant();
        ASSERT_TRUE(StepUntilState(*giant.brain, "State_Attacking", 2)) << seed;
        const Attack* blow = giant.body.attack->currentAttack();
        ASSERT_NE(blow, nullptr);
        // The blow's object name starts with its prefab's name. Both names have five letters, so
        // cutting there drops whatever follows them.
        used.insert(blow->gameObject().name().substr(0, 5));
        // Both must go before the next seed, or the new giant would share the world with the old
        // fight.
        engine::DestroyImmediate(giant.body.body.object);
        engine::DestroyImmediate(lead.body.object);
        StepFrames(1);
    }
    EXPECT_EQ(used, (std::set<std::string>{"Stomp", "Sweep"}));
}

TEST_F(ClimbableTest, HitsDuringItsBlowAndItsRestOnlyCostHealthAndAreVoicedAFrameLater) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 2});
    Giant giant = MakeGiant();
    ASSERT_TRUE(StepUntilState(*giant.brain, "State_Attacking", 2));
    // The waits add up. A blow lasts 1 s, so 0.1 s falls inside it, and about 3.1 s falls after it
    // but well before the 7.5 s are over. The state keeps the name State_Attacking through both.
    for (float wait : {0.1f, 3.0f}) {  // in the blow, then in the rest
        StepSeconds(wait);
        const size_t before = Played(kGetHit);
        const float health = giant.body.health->currentHealth();
        giant.body.health->DamageReceived(HitFrom(lead.actor(), 5, {0, 0, -20}));
        EXPECT_EQ(giant.state(), "State_Attacking");
        EXPECT_FLOAT_EQ(giant.body.health->currentHealth(), health - 5);
        // The count must not move inside the call that deals the damage; the cry belongs to the
        // next frame.
        EXPECT_EQ(Played(kGetHit), before);
        StepFrames(1);
        EXPECT_EQ(Played(kGetHit), before + 1);
        EXPECT_EQ(giant.brain->movementSource()->movement(), Vector3(0, 0, 0)) << "no push";
    }
}

// Its loop used to run on after a killing hit, striking from a body until the health removed it.
TEST_F(ClimbableTest, AKillingHitCriesItsDeathAFrameLaterAndEndsItsFight) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 2});
    Giant giant = MakeGiant();
    ASSERT_TRUE(StepUntilState(*giant.brain, "State_Attacking", 2));
    // Two seconds in, the 1 s blow is over and the giant is resting, so the hit lands while its
    // loop is waiting.
    StepSeconds(2);
    giant.body.health->DamageReceived(HitFrom(lead.actor(), 1000));
    EXPECT_EQ(Played(kDie), 0u);
    StepFrames(1);
    EXPECT_EQ(Played(kDie), 1u);
    EXPECT_EQ(giant.state(), "State_Dead");
    const size_t cries = Played(kAttack);
    // Longer than two rests of 7.5 s, so a loop still running would have struck again.
    StepSeconds(20);
    EXPECT_EQ(giant.state(), "State_Dead");
    EXPECT_EQ(Played(kAttack), cries) << "no blow from a body";
}

TEST_F(ClimbableTest, PlayersPassThroughItsBodyAndItsCollidersNeverBlockTheCameras) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 12});
    Giant giant = MakeGiant();
    StepFrames(1);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*lead.body.controller, *giant.body.body.controller));
    // The reference is taken while the object lives, so that the set can still be searched for it
    // after the giant is destroyed.
    const engine::Ref<engine::GameObject> back(&giant.back->gameObject());
    EXPECT_EQ(Actor_Camera2::blockerIgnoreObjects().count(back), 1u);

    // A player who joins later passes through too.
    TestPlayer second = MakePlayer("Second", {3, 1.1f, 12});
    // The pair is not ignored at the moment the player appears; the giant's next frame sees to it.
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*second.body.controller, *giant.body.body.controller));
    StepFrames(1);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*second.body.controller, *giant.body.body.controller));

    engine::DestroyImmediate(giant.body.body.object);
    EXPECT_EQ(Actor_Camera2::blockerIgnoreObjects().count(back), 0u) << "it leaves the set as it goes";
}

TEST_F(ClimbableTest, ItsApproachStopsWhereThereIsNoGroundWithinTwoUnitsBelowThreeAhead) {
    Box("Far Side", {0, -0.5f, 30}, {10, 1, 10});  // across a gap from z = 20 to 25
    MakePlayer("Lead", {0, 1.1f, 27});
    // From z = 18, three units ahead is z = 21, which lies over the gap. The player at z = 27 is 9
    // away, beyond the reach of 3, so the giant wants to walk on.
    Giant giant = MakeGiant({0, 0, 18});
    ASSERT_TRUE(StepUntilState(*giant.brain, "State_Approaching", 2));
    StepFrames(1);
    EXPECT_TRUE(giant.brain->aboutToWalkOffLedge());
    EXPECT_EQ(giant.brain->targetMoveDirection(), Vector3(0, 0, 0));
    // From z = 10 the spot three ahead is z = 13, on the floor, so one frame is enough to clear
    // the flag.
    giant.body.body.object->transform().SetPosition({0, 1.1f, 10});
    StepFrames(1);
    EXPECT_FALSE(giant.brain->aboutToWalkOffLedge());
}

}  // namespace
}  // namespace enemy_test
