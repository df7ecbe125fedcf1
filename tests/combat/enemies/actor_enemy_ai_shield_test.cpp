/*
 * Checks an enemy that takes frontal hits on a shield: its fight loop, the build-up those hits
 * cause, the stun or counter drawn from it, and its death in the middle of other actions. The
 * fixture's setup loads the sounds and creates the swing which the builder gives to the brain. A
 * hit goes through the health to the brain, which either adds to the build-up or is pushed, and
 * the sound follows a frame later. Whether a full build-up stuns or counters is a random draw, so
 * tests that need one result try seed after seed until it appears.
 */
#include "combat/enemies/actor_enemy_ai_shield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "combat/attacks/attack.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "enemy_world.h"
#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "progression/application_config_data.h"
#include "support/event_recorder.h"

namespace enemy_test {
namespace {

using veyran::testing::EventRecorder;

constexpr const char* kShieldHit = "event:/Enemies/Shield/ShieldHit";
constexpr const char* kGetHit = "event:/Enemies/Shield/GetHit";
constexpr const char* kDie = "event:/Enemies/Shield/Die";

// Handles to one shield bearer. The dizzy effect is an object of its own, made afresh for each
// bearer, while the sparks sit on the bearer itself.
struct Shielded {
    TestEnemy body;
    Actor_EnemyAI_Shield* brain = nullptr;
    engine::GameObject* dizzy = nullptr;
    engine::ParticleSystem* sparks = nullptr;

    const std::string& state() const { return brain->stateName(); }
};

// A shield bearer facing +z at the origin; its swing lasts 2 s, longer than its wait after it.
class ShieldTest : public EnemyWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Audio::LoadCatalog({{{kShieldHit, 400}, {kGetHit, 400}, {kDie, 400}}, {}});
        // Keeps the draws repeatable. Tests that look for a certain draw seed again before they
        // make their bearer.
        engine::Random::Seed(7);
        Floor();
        swing = engine::Assets::Create<engine::Prefab>("Shield Bash", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(2);
        });
    }

    Shielded MakeShield(const Vector3& feet = {0, 0, 0}) {
        Shielded s;
        s.body = MakeEnemy("Shield", feet + Vector3(0, kHalfHeight + 0.1f, 0),
                           [&s](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                               // This voice has an event of its own for hits on the shield. With
                               // separate paths for shield, body and death, a test can tell from
                               // the counts how a hit was taken.
                               auto* voice = o.AddComponent<Actor_Enemy_VO_Shield>();
                               voice->_getHitShieldEvent = kShieldHit;
                               voice->_getHitEvent = kGetHit;
                               voice->_dieEvent = kDie;
                               list.push_back(voice);
                               list.push_back(s.brain = o.AddComponent<Actor_EnemyAI_Shield>());
                           });
        s.brain->SetRunSpeed(4);
        // A push is force divided by weight, so a force of 6 gives 3.
        s.brain->SetWeight(2);
        s.brain->SetGetHitCurve(engine::AnimationCurve::Constant(0, 1, 1));
        // A player at z = 2 is in reach at once; one at z = 12 has to be approached.
        s.brain->SetAttackDistanceRange({0, 2.5f});
        s.brain->SetAttackPrefab(swing);
        s.body.attack->SetCanBeInterrupted(false);  // a hit never ends its swing
        s.dizzy = engine::GameObject::Create("Dizzy");
        s.brain->SetDizzyEffect(s.dizzy);
        s.sparks = s.body.body.object->AddComponent<engine::ParticleSystem>();
        s.brain->SetShieldStunParticles(s.sparks);
        return s;
    }

    // Counts the event's instances since the sounds were loaded, so a figure of 1 means one cry in
    // the whole test up to then.
    static size_t Played(const char* path) { return engine::Audio::InstancesOf(path).size(); }

    const engine::Prefab* swing = nullptr;
};

TEST_F(ShieldTest, TheFightLoopVisitsEveryStateAndWaitsForItsSwingToEnd) {
    MakePlayer("Lead", {0, 1.1f, 12});
    Shielded shield = MakeShield();
    EXPECT_EQ(shield.state(), "State_Chilling");
    std::set<std::string> seen;
    // Ends as soon as five different states have been seen; 3000 frames are only the limit. The
    // loop below then names any state that is missing.
    for (int frame = 0; frame < 3000 && seen.size() < 5; ++frame) {
        StepFrames(1);
        seen.insert(shield.state());
    }
    for (const char* state : {"State_Chilling", "State_Approaching", "State_WaitingToAttack",
                              "State_Attacking", "State_Absconding"})
        EXPECT_EQ(seen.count(state), 1u) << state;

    // Its 2 s swing, then a second more, before it decides again; then it faces its target a while.
    ASSERT_TRUE(StepUntilState(*shield.brain, "State_Attacking", 20));
    // StepUntilState stops as the state begins, so the swing and the wait add up to 3 s from here.
    // It must still hold at 2.9 s and be over by 3.1 s.
    StepSeconds(2.9f);
    EXPECT_EQ(shield.state(), "State_Attacking");
    StepSeconds(0.2f);
    EXPECT_NE(shield.state(), "State_Attacking");
    EXPECT_TRUE(shield.brain->rotatingTowardsTarget());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ShieldTest, FrontHitsAreTakenOnTheShieldWithoutAPushAndBuildUpToAStunOrACounter) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 12});
    Shielded shield = MakeShield();
    StepFrames(1);
    // The player stands at z = 12 and the bearer faces +z, so this hit meets the shield. The force
    // points away from the player and would push the bearer back if it got through.
    shield.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    EXPECT_EQ(shield.state(), "State_GettingHit");
    // One shield hit adds 0.5, whatever its damage: tests with hits of 0.1 count on the same step.
    EXPECT_FLOAT_EQ(shield.brain->shieldStunBuildup(), 0.5f);
    StepFrames(1);
    // The shield's sound takes the place of the ordinary one and does not join it.
    EXPECT_EQ(Played(kShieldHit), 1u);
    EXPECT_EQ(Played(kGetHit), 0u);
    StepFrames(5);
    EXPECT_EQ(shield.brain->movementSource()->movement(), Vector3(0, 0, 0)) << "no push";
    StepSeconds(0.5f);
    EXPECT_NE(shield.state(), "State_GettingHit");  // the half-second of standing is over

    // The build-up falls by a quarter a second.
    EXPECT_NEAR(shield.brain->shieldStunBuildup(), 0.5f - 0.25f * 0.64f, 0.02f);
    // About 0.34 is left of the first hit. Two more add 0.5 each, giving about 1.34 less one
    // frame's fall, which is over the threshold of 1.
    shield.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    StepFrames(1);
    shield.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    StepFrames(1);
    ASSERT_GT(shield.brain->shieldStunBuildup(), 1);
    // Both results are right here, since the draw picks one; the next test shows that each can
    // happen.
    EXPECT_TRUE(shield.state() == "State_ShieldStunned" || shield.state() == "State_WaitingToAttack")
        << shield.state();
}

TEST_F(ShieldTest, TheStunOrCounterDrawGivesBothOverManySeeds) {
    std::set<std::string> outcomes;
    // All twelve seeds are run, even after both results have been seen, so the counter's timing is
    // checked each time it is drawn.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        engine::Random::Seed(seed);
        Shielded shield = MakeShield({static_cast<float>(seed) * 8, 0, 0});
        StepFrames(1);
        for (int hit = 0; hit < 3; ++hit) {
            // A hit without a source counts as taken on the shield, so no player is needed. After
            // two hits the build-up is just under 1 because of the fall between frames, and the
            // third takes it to nearly 1.5 and causes the draw. The small damage keeps the bearer
            // alive.
            shield.body.health->DamageReceived(HitFrom(nullptr, 0.1f));
            StepFrames(1);
        }
        outcomes.insert(shield.state());
        if (shield.state() == "State_WaitingToAttack") {
            // The counter strikes 0.1 s later, crying out at once.
            StepFrames(7);
            EXPECT_EQ(shield.state(), "State_Attacking") << seed;
        }
        engine::DestroyImmediate(shield.body.body.object);
    }
    EXPECT_EQ(outcomes, (std::set<std::string>{"State_ShieldStunned", "State_WaitingToAttack"}));
}

TEST_F(ShieldTest, AStunLastsItsTimeShowsTheDizzyEffectAndIgnoresHitsAndAggro) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 12});
    Shielded shield;
    // Each seed gets a new bearer, and one that drew the counter is destroyed. The loop leaves the
    // stunned one in place for the rest of the test; if none of the 39 seeds gives a stun, the
    // assertion after it fails.
    for (uint32_t seed = 1; seed < 40; ++seed) {  // the first seed whose draw is the stun
        engine::Random::Seed(seed);
        shield = MakeShield();
        StepFrames(1);
        for (int hit = 0; hit < 3; ++hit) {
            shield.body.health->DamageReceived(HitFrom(lead.actor(), 0.1f));
            StepFrames(1);
        }
        if (shield.state() == "State_ShieldStunned") break;
        engine::DestroyImmediate(shield.body.body.object);
    }
    ASSERT_EQ(shield.state(), "State_ShieldStunned");
    // The sparks play as soon as the stun begins, whereas the dizzy effect waits for the next
    // update.
    EXPECT_TRUE(shield.sparks->isPlaying());
    StepFrames(1);  // the frame's update shows it
    EXPECT_TRUE(shield.dizzy->activeSelf());
    const float health = shield.body.health->currentHealth();
    shield.body.health->DamageReceived(HitFrom(lead.actor(), 0.1f, {0, 0, 10}));
    // In other states, losing the target freezes the brain and gaining one restarts it in
    // State_Chilling. A stun must outlast both.
    shield.body.enemy->LoseAggro();
    shield.body.enemy->GainAggro(lead.actor());
    EXPECT_EQ(shield.state(), "State_ShieldStunned");
    EXPECT_LT(shield.body.health->currentHealth(), health);
    // Together with the next step this brackets the length: still stunned after 3.6 s, free after
    // 3.8 s, with the effect hidden again.
    StepSeconds(3.6f);
    EXPECT_EQ(shield.state(), "State_ShieldStunned");
    EXPECT_TRUE(shield.dizzy->activeSelf());
    StepSeconds(0.2f);
    EXPECT_EQ(shield.state(), "State_Chilling");
    EXPECT_FALSE(shield.dizzy->activeSelf());
}

struct SideCase {
    // Used as the ending of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Vector3 source;  // where the hit comes from; the shield faces +z from the origin
    bool shield;
};

// Joins the shield fixture to the parameter, so each case runs in a fresh world with its own
// setup.
class ShieldSideTest : public ShieldTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(ShieldSideTest, OnlyTheFrontHalfIsShielded) {
    Shielded shield = MakeShield();
    StepFrames(1);
    engine::GameObject* from = engine::GameObject::Create("Source");
    // The case's offset is added to the bearer's own position, so the 0.1 it starts above the
    // floor does not shift the angles.
    from->transform().SetPosition(shield.body.position() + GetParam().source);
    // A bare actor is enough: no damage is dealt, and the brain is asked directly which side this
    // one is on.
    Actor* source = from->AddComponent<Actor>();
    EXPECT_EQ(shield.brain->HitsShield(source), GetParam().shield);
}

// The border is strict. At z = 0.01 the source is still in front, but at z = 0 exactly it is not.
// The raised case, 4 up and 3 ahead, shows that height does not take a source out of the front
// half.
INSTANTIATE_TEST_SUITE_P(Sides, ShieldSideTest,
                         ::testing::Values(SideCase{"Ahead", {0, 0, 3}, true},
                                           SideCase{"AheadAndAbove", {0.5f, 4, 3}, true},
                                           SideCase{"JustInsideTheSide", {3, 0, 0.01f}, true},
                                           SideCase{"ExactlyToTheSide", {3, 0, 0}, false},
                                           SideCase{"Behind", {0, 0, -3}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShieldTest, AHitFromBehindPushesItAndPastTheThresholdDrawsAlthoughItAddsNothing) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, -12});  // behind it
    Shielded shield = MakeShield();
    StepFrames(1);
    // The force points along +z, away from the player behind, and so does the push that is checked
    // below.
    shield.body.health->DamageReceived(HitFrom(lead.actor(), 0.1f, {0, 0, 6}));
    EXPECT_FLOAT_EQ(shield.brain->shieldStunBuildup(), 0);
    StepFrames(2);
    EXPECT_EQ(Played(kGetHit), 1u);
    EXPECT_NEAR(shield.brain->movementSource()->movement().z, 3, 1e-4f) << "pushed, force / weight";
    // With the two frames before it, this goes past the half second that a hit lasts.
    StepSeconds(0.55f);
    EXPECT_EQ(shield.state(), "State_Chilling");

    // Three shield hits from the front (no source) bring it to 1.5; a hit from behind then draws.
    for (int hit = 0; hit < 3; ++hit) shield.body.health->DamageReceived(HitFrom(nullptr, 0.01f));
    StepFrames(1);
    ASSERT_TRUE(shield.state() == "State_ShieldStunned" || shield.state() == "State_WaitingToAttack");
}

TEST_F(ShieldTest, TwoShieldHitsInOneFrameMakeExactlyOneWhichDoesNotTrigger) {
    MakePlayer("Lead", {0, 1.1f, 30});
    Shielded shield = MakeShield();
    StepFrames(1);
    shield.body.health->DamageReceived(HitFrom(nullptr, 0.1f));
    // Both hits come before a frame is stepped, so nothing falls away between them and 0.5 + 0.5
    // is exactly 1. The draw needs more than 1, so the bearer just stands out its hit and returns
    // to State_Chilling.
    shield.body.health->DamageReceived(HitFrom(nullptr, 0.1f));
    EXPECT_FLOAT_EQ(shield.brain->shieldStunBuildup(), 1);
    StepFrames(1);
    EXPECT_EQ(shield.state(), "State_GettingHit");
    ASSERT_TRUE(StepUntilState(*shield.brain, "State_Chilling", 1));
}

TEST_F(ShieldTest, AHitDuringItsSwingCostsHealthButNeitherPushesNorChangesTheState) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 2});
    Shielded shield = MakeShield();
    ASSERT_TRUE(StepUntilState(*shield.brain, "State_Attacking", 5));
    // Two frames into a swing of 2 s, so the hit lands in the swing and not in the wait after it.
    StepFrames(2);
    const float health = shield.body.health->currentHealth();
    shield.body.health->DamageReceived(HitFrom(lead.actor(), 1, {0, 0, -6}));
    EXPECT_EQ(shield.state(), "State_Attacking");
    EXPECT_FLOAT_EQ(shield.body.health->currentHealth(), health - 1);
    // The hit comes from the front, yet adds nothing: the shield does not build up while the
    // bearer is swinging.
    EXPECT_FLOAT_EQ(shield.brain->shieldStunBuildup(), 0);
    // A push shows in the request within two frames elsewhere, so five leave time for a late one
    // to appear.
    StepFrames(5);
    EXPECT_EQ(shield.brain->movementSource()->movement(), Vector3(0, 0, 0));
}

// Frozen by a lost target, a stun would never have counted down: the enemy stood dizzy for good.
TEST_F(ShieldTest, AStunAlwaysEndsByItsCountdownWhateverHappensToTheTarget) {
    for (bool regained : {false, true}) {
        SCOPED_TRACE(regained ? "target regained" : "target lost");
        Shielded shield;
        for (uint32_t seed = 1; seed < 40; ++seed) {
            engine::Random::Seed(seed);
            shield = MakeShield({regained ? 20.0f : 0.0f, 0, 0});
            StepFrames(1);
            for (int hit = 0; hit < 3; ++hit) {
                // No player exists while the stun is drawn, so build-up and draw have to work
                // without a target.
                shield.body.health->DamageReceived(HitFrom(nullptr, 0.1f));
                StepFrames(1);
            }
            if (shield.state() == "State_ShieldStunned") break;
            engine::DestroyImmediate(shield.body.body.object);
        }
        ASSERT_EQ(shield.state(), "State_ShieldStunned");
        // At 300 units the player is far outside the reach of 2.5, so no swing can get mixed up
        // with what follows the stun.
        TestPlayer lead = MakePlayer(regained ? "Second" : "First", {0, 1.1f, 300});
        // A target is gained first, so that there is one to lose. Only the second case gets it
        // back while the stun is running.
        shield.body.enemy->GainAggro(lead.actor());
        shield.body.enemy->LoseAggro();
        if (regained) shield.body.enemy->GainAggro(lead.actor());
        EXPECT_EQ(shield.state(), "State_ShieldStunned");
        // Stepping 3.8 s goes past the end of the stun, which the test above puts between 3.6 and
        // 3.8 s.
        StepSeconds(3.8f);
        EXPECT_FALSE(shield.brain->shieldStunned());
        EXPECT_FALSE(shield.dizzy->activeSelf());
        EXPECT_NE(shield.state(), "State_ShieldStunned");
        if (!regained) {
            // With no target the end of the stun leads into State_Frozen, and only a new target
            // brings the bearer back to its idle state.
            EXPECT_EQ(shield.state(), "State_Frozen");
            shield.body.enemy->GainAggro(lead.actor());
            EXPECT_EQ(shield.state(), "State_Chilling");
        } else {
            // Here the fight goes on by itself, and the idle spell may already have run out by
            // now, so both states are accepted.
            EXPECT_TRUE(shield.state() == "State_Chilling" || shield.state() == "State_Approaching")
                << shield.state();
        }
        engine::DestroyImmediate(shield.body.body.object);
        engine::DestroyImmediate(lead.body.object);
    }
}

// Busy with a swing or a stun, the brain used to ignore every hit, the killing one too, and fought
// on as a body.
TEST_F(ShieldTest, AKillingHitReachesDeathDuringItsSwingAndDuringItsStun) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 2});
    Shielded swinging = MakeShield();
    // Attached before the first swing, so that it counts every start of an attack.
    EventRecorder starts(swinging.body.attack->attackStartEvent());
    ASSERT_TRUE(StepUntilState(*swinging.brain, "State_Attacking", 5));
    StepFrames(2);
    // The state name also covers the wait after a swing, so this check is what proves that the
    // blow is still running when the killing hit lands.
    ASSERT_TRUE(swinging.body.attack->attacking());
    swinging.body.health->DamageReceived(HitFrom(lead.actor(), 1000, {0, 0, -6}));
    // Death follows within the call here, without a frame in between, unlike a killing hit taken
    // on the shield by an idle bearer.
    EXPECT_EQ(swinging.state(), "State_Dead");
    const int struck = starts.count();
    // Twice the 3 s that a swing and its wait take, so a loop still running would have had time to
    // start another swing.
    StepSeconds(6);
    EXPECT_EQ(swinging.state(), "State_Dead");
    EXPECT_EQ(starts.count(), struck);

    Shielded stunned;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        engine::Random::Seed(seed);
        // Placed 30 units aside, out of reach of the player at the origin, so that no swing of its
        // own gets in the way of the stun.
        stunned = MakeShield({30, 0, 0});
        StepFrames(1);
        for (int hit = 0; hit < 3; ++hit) {
            stunned.body.health->DamageReceived(HitFrom(nullptr, 0.1f));
            StepFrames(1);
        }
        if (stunned.state() == "State_ShieldStunned") break;
        engine::DestroyImmediate(stunned.body.body.object);
    }
    ASSERT_EQ(stunned.state(), "State_ShieldStunned");
    stunned.body.health->DamageReceived(HitFrom(lead.actor(), 1000));
    EXPECT_EQ(stunned.state(), "State_Dead");
    // Longer than the stun, so this also covers the moment its countdown would have sent the
    // bearer back to State_Chilling.
    StepSeconds(5);
    EXPECT_EQ(stunned.state(), "State_Dead");
}

TEST_F(ShieldTest, AKillingShieldHitCriesItsDeathAFrameLater) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 12});
    Shielded shield = MakeShield();
    StepFrames(1);
    shield.body.health->DamageReceived(HitFrom(lead.actor(), 1000));
    // A killing hit on the shield is first handled like any other shield hit, and death takes over
    // in the next frame. A check for State_Dead needs that step.
    EXPECT_EQ(shield.state(), "State_GettingHit");
    StepFrames(1);
    EXPECT_EQ(shield.state(), "State_Dead");
    EXPECT_EQ(Played(kDie), 1u);
    // The death cry replaces the shield's sound: the hit that kills is heard once, as a death.
    EXPECT_EQ(Played(kShieldHit), 0u);
}

}  // namespace
}  // namespace enemy_test
