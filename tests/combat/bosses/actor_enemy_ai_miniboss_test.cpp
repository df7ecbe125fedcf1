/*
 * Puts a human-size miniboss into a simulated world and checks its scaling health, its fight loop
 * and its staged death. The fixture builds the strike templates, the arena centre and the events,
 * then assembles a boss whose brain, health and hitbox belong to the same actor. Hits enter
 * through the hitbox root, and the results are read from the health, the brain's state name, the
 * skin material and two event counters. The fight plays out only as frames are stepped, so a
 * typical test builds the boss, lets it settle, adds a player and steps on.
 */
#include "combat/bosses/actor_enemy_ai_miniboss.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/damage/actor_health_and_death_miniboss.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/enemy_world.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/application_config_data.h"
#include "support/event_recorder.h"

namespace enemy_test {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using veyran::testing::EventRecorder;

// Bundles non-owning pointers to one boss's parts, filled in by MakeBoss. They are usable only
// while the boss object lives, and state() needs the brain to be set.
struct Boss {
    TestEnemy body;
    Actor_EnemyAI_Miniboss* brain = nullptr;
    Actor_HealthAndDeath_Miniboss* health = nullptr;
    HitboxRoot* root = nullptr;
    engine::MeshRenderer* skin = nullptr;
    engine::ParticleSystem* burst = nullptr;

    const std::string& state() const { return brain->stateName(); }
};

// The human-size miniboss on a floor, with two strike templates of 0.6 s and 1 s, its own hitbox on
// the enemies' side, a dissolving skin and an arena centre at (5, 1.1, 5).
class HumanMinibossTest : public EnemyWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        // A fixed seed makes the random picks repeat from run to run, which the wait for both
        // strike templates relies on.
        engine::Random::Seed(5);
        Floor();
        for (float length : {0.6f, 1.0f}) {
            // The name is built before the push, while the list still has its old size, so the 0.6
            // s template becomes Strike0 and the 1 s one Strike1.
            strikes.push_back(engine::Assets::Create<engine::Prefab>(
                "Strike" + std::to_string(strikes.size()), [length](engine::GameObject& root) {
                    Attack* attack = root.AddComponent<Attack>();
                    attack->SetTimeMode(Attack::TimeMode::Fixed);
                    attack->SetLength(length);
                }));
        }
        centre = engine::GameObject::Create("ArenaCentre");
        centre->transform().SetPosition({5, 1.1f, 5});
        shake = engine::Assets::Create<GameEventData>("Shake");
        GameEventManager::AddListener(shake, [this](const GameEventInfo&) { ++shakes; });
        death = engine::Assets::Create<GameEventData>("BossDown");
        GameEventManager::AddListener(death, [this](const GameEventInfo&) { ++deaths; });
    }

    // Creates the enemy with health and brain as behaviours, then wires what needs the finished
    // object: hitbox, strike list, skin, particles, centre and events. Passing false leaves the
    // strike list empty and changes nothing else.
    Boss MakeBoss(bool withTemplates = true) {
        Boss b;
        b.body = MakeEnemy(
            "Miniboss", {0, 1.1f, 0},
            [&b](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
                list.push_back(b.health = o.AddComponent<Actor_HealthAndDeath_Miniboss>());
                list.push_back(b.brain = o.AddComponent<Actor_EnemyAI_Miniboss>());
            },
            false);
        engine::GameObject& o = *b.body.body.object;
        b.body.attack->SetCanBeInterrupted(false);  // as the miniboss is authored: hits cut no strike short
        b.root = o.AddComponent<HitboxRoot>();
        b.root->SetParentActor(b.body.actor());
        b.root->AssignDamageTeam(DamageTeam::Enemy);
        engine::GameObject* box = engine::GameObject::Create("MinibossHitbox");
        box->SetLayer(Layer("Hitbox"));
        box->transform().SetParent(&o.transform(), false);
        box->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        box->AddComponent<HitboxCollider>()->SetRoot(b.root);
        b.health->SetHitboxRoots(b.root);
        b.health->AssignActorReferences(b.body.actor());
        if (withTemplates)
            for (engine::Prefab* strike : strikes) b.brain->_attackPrefabs.emplace_back(strike);
        b.skin = o.AddComponent<engine::MeshRenderer>();
        b.skin->SetSharedMaterial(engine::Assets::Create<engine::Material>("MinibossSkin"));
        b.health->_renderers.emplace_back(b.skin);
        b.burst = o.AddComponent<engine::ParticleSystem>();
        b.health->_preDeathParticles = b.burst;
        b.health->_centerPoint = centre;
        b.health->_shakeTrigger = GameEventTrigger(shake);
        b.health->_triggersOnDeath.emplace_back(death);
        return b;
    }

    // Hands the hit straight to the hitbox root, so no weapon, overlap or timing is involved. The
    // team differs from the root's, and the force is not zero, which gives the check for
    // knock-back something to rule out.
    static void Strike(const Boss& b, float amount) {
        DamageInfo hit;
        hit.amount = amount;
        hit.force = {0, 0, 6};
        hit.damageTeam = DamageTeam::Player1;
        b.root->Hit(hit);
    }

    std::vector<engine::Prefab*> strikes;
    engine::GameObject* centre = nullptr;
    GameEventData* shake = nullptr;
    GameEventData* death = nullptr;
    int shakes = 0;
    int deaths = 0;
};

// ---- Health by the minibosses beaten --------------------------------------------------------------

struct Toughness {
    const char* name;
    int defeated;
    // Each beaten miniboss adds 62.5 to a base of 75, with no cap in the tested range: 75 + 2 x
    // 62.5 = 200, and a third gives 262.5.
    float maxHealth;
};

class HumanMinibossHealthTest : public HumanMinibossTest, public ::testing::WithParamInterface<Toughness> {};

TEST_P(HumanMinibossHealthTest, StartsAtFullHealthScaledByTheMinibossesAlreadyBeaten) {
    // Set before the boss exists, so the count is in place whenever the scaling reads it.
    CustomValues::SetCustomValue(Actor_EnemyAI_Miniboss::kDefeatedValue, GetParam().defeated);
    Boss boss = MakeBoss();
    StepFrames(1);
    EXPECT_FLOAT_EQ(boss.health->maxHealth(), GetParam().maxHealth);
    EXPECT_FLOAT_EQ(boss.health->currentHealth(), GetParam().maxHealth);
    EXPECT_FALSE(boss.health->dead());
    EXPECT_EQ(boss.state(), "State_Approaching") << "it walks up at once";
}

INSTANTIATE_TEST_SUITE_P(Defeated, HumanMinibossHealthTest,
                         ::testing::Values(Toughness{"None", 0, 75}, Toughness{"One", 1, 137.5f},
                                           Toughness{"Two", 2, 200},
                                           Toughness{"ThreeGrowsOnPastTwo", 3, 262.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanMinibossTest, WithoutAHealthItSkipsTheScalingAndStillFights) {
    CustomValues::SetCustomValue(Actor_EnemyAI_Miniboss::kDefeatedValue, 2);
    Actor_EnemyAI_Miniboss* brain = nullptr;
    TestEnemy body = MakeEnemy(
        "Bare", {0, 1.1f, 0},
        [&brain](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(brain = o.AddComponent<Actor_EnemyAI_Miniboss>());
        },
        false);
    for (engine::Prefab* strike : strikes) brain->_attackPrefabs.emplace_back(strike);
    StepFrames(1);
    MakePlayer("Jory", {0, 1.1f, 20});
    StepFrames(3);
    EXPECT_TRUE(body.attack->attacking());
}

// ---- The fight ----------------------------------------------------------------------------------

TEST_F(HumanMinibossTest, StrikesOneFrameAfterNoticingAPlayerAndApproachesOnceTheStrikeHasPlayedOut) {
    Boss boss = MakeBoss();
    EventRecorder<Attack*> started(boss.body.attack->attackStartEvent());
    std::set<std::string> used;  // the templates struck with, named as the strike starts
    boss.body.attack->attackStartEvent().AddListener(
        [&used](Attack* attack) { used.insert(attack->gameObject().name()); });
    StepFrames(2);
    MakePlayer("Jory", {0, 1.1f, 30});  // far outside any strike's reach
    // The frame it notices him it idles, the next it strikes.
    std::vector<std::string> order;
    for (int frame = 0; frame < 6; ++frame) {
        StepFrames(1);
        if (order.empty() || order.back() != boss.state()) order.push_back(boss.state());
    }
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "State_Chilling");
    EXPECT_EQ(order[1], "State_Attacking");
    ASSERT_EQ(started.count(), 1u);
    EXPECT_EQ(boss.brain->targetMoveDirection(), engine::Vector3(0, 0, 0));

    // Each strike plays out, then it walks up again; over a few strikes both templates come up.
    for (int frame = 0; frame < 3000 && used.size() < 2; ++frame) StepFrames(1);
    // The wait above is capped at 3000 frames, so a template that does not get picked fails here
    // instead of hanging the test.
    EXPECT_EQ(used, (std::set<std::string>{"Strike0", "Strike1"}));
    // A running strike is followed to its end: the state still reads attacking when the attack
    // itself stops, and changes within the next two frames.
    ASSERT_TRUE(StepUntilState(*boss.brain, "State_Attacking", 10));
    while (boss.body.attack->attacking()) StepFrames(1);
    EXPECT_EQ(boss.state(), "State_Attacking");
    EXPECT_TRUE(StepUntilState(*boss.brain, "State_Approaching", 2.5f * kFrame))
        << "a frame after the strike";
}

TEST_F(HumanMinibossTest, AHitDuringAStrikeCostsHealthButInterruptsNothing) {
    Boss boss = MakeBoss();
    StepFrames(2);
    MakePlayer("Jory", {0, 1.1f, 2});
    // The hit has to land while a strike runs; the shortest template lasts 0.6 s, so one more
    // frame stays well inside it.
    ASSERT_TRUE(StepUntilState(*boss.brain, "State_Attacking", 1));
    const float before = boss.health->currentHealth();
    Strike(boss, 10);
    StepFrames(1);
    EXPECT_EQ(boss.state(), "State_Attacking");
    EXPECT_TRUE(boss.body.attack->attacking());
    EXPECT_FLOAT_EQ(boss.health->currentHealth(), before - 10);
    EXPECT_FLOAT_EQ(boss.brain->mostRecentDamage().amount, 10);
    EXPECT_EQ(boss.brain->targetMoveDirection(), engine::Vector3(0, 0, 0)) << "no knock-back";
}

TEST_F(HumanMinibossTest, AnEmptyStrikeListIsReportedOnceAndTheBossNeverStrikes) {
    Boss boss = MakeBoss(false);
    StepFrames(2);
    MakePlayer("Jory", {0, 1.1f, 2});
    // Three seconds give the brain many frames in which to look for a strike, so a count of one
    // shows the error is not repeated per frame.
    StepSeconds(3);
    EXPECT_FALSE(boss.body.attack->attacking());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no attack templates"), 1);
}

// ---- Death ----------------------------------------------------------------------------------------

TEST_F(HumanMinibossTest, DiesAtTheArenaCentreDissolvingOverFourSecondsWithTheShakeOnEveryFrame) {
    Boss boss = MakeBoss();
    StepFrames(2);
    MakePlayer("Jory", {0, 1.1f, 8});
    StepFrames(3);
    // Far above the 75 health a boss has with no miniboss beaten, so one blow kills and the death
    // begins inside this call, before another frame is stepped.
    Strike(boss, 1000);
    ASSERT_TRUE(boss.health->dead());
    EXPECT_TRUE(boss.burst->isPlaying());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(boss.body.position(), centre->transform().position());

    const engine::Material* skin = boss.skin->material();
    // Steps on by the given seconds, not to an absolute time, so the calls add up: 0.9, 1.75, 2.5
    // and 3.6 s after death. The values fit a rim rising from 0 to 10 between 1 s and 2.5 s, and a
    // dissolve from 0 to 1 between 1.5 s and 3.5 s: at 1.75 s, 0.25 / 2 = 0.125.
    const auto at = [&](float seconds, float dissolve, float rim) {
        StepSeconds(seconds);
        EXPECT_NEAR(skin->GetFloat(Actor_HealthAndDeath_Miniboss::kDissolveProperty), dissolve, 0.02f)
            << seconds;
        EXPECT_NEAR(skin->GetFloat(Actor_HealthAndDeath_Miniboss::kRimPowerProperty), rim, 0.15f) << seconds;
    };
    at(0.9f, 0, 0);        // 0.9 s
    at(0.85f, 0.125f, 5);  // 1.75 s: the rim half up, the dissolve begun
    at(0.75f, 0.5f, 10);   // 2.5 s: the dissolve half way, the rim full
    EXPECT_EQ(skin->GetColor(Actor_HealthAndDeath_Miniboss::kRimColorProperty), engine::Color(1, 0, 1, 1));
    // Pushed away meanwhile, it is held at the centre, turned to the identity.
    boss.body.body.object->transform().SetPositionAndRotation({-3, 1.1f, 0}, engine::math::YawRotation(40));
    at(1.1f, 1, 10);  // 3.6 s
    EXPECT_EQ(boss.body.position(), centre->transform().position());
    // The push also turned the boss by 40 degrees, so a yaw of 0 shows the rotation is reset along
    // with the position.
    EXPECT_NEAR(engine::math::EulerAngles(boss.body.body.object->transform().rotation()).y, 0, 1e-3f);
    // Runs to 4.6 s, past the end of the sequence, so the count also shows that the shaking stops:
    // 200 frames of 0.02 s make 4 s, while going on would give about 230.
    StepSeconds(1);
    EXPECT_NEAR(shakes, 200, 1) << "every frame of the 4 s, not once";
}

}  // namespace
}  // namespace enemy_test
