#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action_combat_grunt.h"
#include "combat/attacks/attack_action_disable_movement.h"
#include "combat/attacks/attack_action_game_event.h"
#include "combat/attacks/attack_action_instantiate.h"
#include "combat/attacks/attack_action_particles.h"
#include "combat/attacks/attack_action_projectile.h"
#include "combat/attacks/attack_action_sound_effect.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/projectiles/projectile_straight.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_catalog.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

class AttackSpawnTest : public veyran::testing::RuntimeTest {
protected:
    // An actor on its own object at `at` facing +z; an enemy, a player or neither, with a health
    // when asked.
    Actor* MakeActor(const char* name, const Vector3& at, bool enemy, bool player, bool health = false) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetPosition(at);
        engine::CreationBatch batch(world());
        Actor* actor = object->AddComponent<Actor>();
        std::vector<ActorBehaviour*> list;
        if (enemy) list.push_back(object->AddComponent<Actor_Enemy>());
        if (player) list.push_back(object->AddComponent<Actor_Player>());
        if (health) list.push_back(object->AddComponent<Actor_HealthAndDeath>());
        actor->SetActorBehaviours(list);
        return actor;
    }

    // A 1 s attack whose step (on a child 1 m up) the caller adds and sets up, played by `actor`.
    template <class Step>
    Step* Play(Actor* actor, const std::function<void(engine::GameObject& root, Step&)>& setUp) {
        const engine::Prefab* prefab =
            engine::Assets::Create<engine::Prefab>("Cast", [&setUp](engine::GameObject& root) {
                Attack* attack = root.AddComponent<Attack>();
                attack->SetTimeMode(Attack::TimeMode::Fixed);
                attack->SetLength(1);
                engine::GameObject* child = engine::GameObject::Create("Step");
                child->transform().SetParent(&root.transform(), false);
                child->transform().SetLocalPosition({0, 1, 0});
                setUp(root, *child->AddComponent<Step>());
            });
        engine::GameObject* object =
            engine::Instantiate(*prefab, actor ? actor->transform().position() : Vector3{0, 0, 0});
        instance = object->GetComponent<Attack>();
        instance->PlayAttack(actor);
        return object->GetComponentInChildren<Step>();
    }

    // A template of a still, unfired bolt.
    const engine::Prefab* Bolt() {
        return engine::Assets::Create<engine::Prefab>(
            "Bolt", [](engine::GameObject& root) { root.AddComponent<Projectile_Straight>(); });
    }

    engine::Ref<Attack> instance;
};

TEST_F(AttackSpawnTest, AnInstantiateStepMakesItsObjectAtItsMomentWhereTheStepStands) {
    Actor* brute = MakeActor("Brute", {2, 0, 3}, false, false);
    const engine::Prefab* bolt = Bolt();
    for (const bool parented : {false, true}) {
        AttackAction_Instantiate* step =
            Play<AttackAction_Instantiate>(brute, [&](engine::GameObject&, AttackAction_Instantiate& s) {
                s.SetEventTime(0.2f);
                s.SetTemplate(bolt);
                s.SetParentToActor(parented);
            });
        EventRecorder<engine::GameObject*> made(step->instantiateEvent());
        StepSeconds(0.1f);
        EXPECT_EQ(made.count(), 0u);
        StepSeconds(0.2f);
        ASSERT_EQ(made.count(), 1u) << parented;
        engine::GameObject* object = made.last().Get();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->transform().position(), Vector3(2, 1, 3));
        EXPECT_EQ(object->transform().parent() == &step->transform(), parented);
        const engine::Ref<engine::GameObject> kept = object;
        instance->TerminateAttack();
        StepFrames(1);
        EXPECT_EQ(static_cast<bool>(kept), !parented);  // a loose object outlives the attack
    }
}

TEST_F(AttackSpawnTest, AnInstantiateStepWithoutATemplateIsReported) {
    Play<AttackAction_Instantiate>(nullptr, [](engine::GameObject&, AttackAction_Instantiate&) {});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no template"));
}

TEST_F(AttackSpawnTest, AnEnemysProjectileStepAimsAtItsAggroTargetUntilItFires) {
    Actor* thrower = MakeActor("Thrower", {0, 0, 0}, true, false);
    Actor* hero = MakeActor("Hero", {10, 0, 0}, false, true);
    thrower->GetBehaviour<Actor_Enemy>()->GainAggro(hero);
    const engine::Prefab* bolt = Bolt();
    AttackAction_DisableMovement* disable = nullptr;
    AttackAction_Projectile* step =
        Play<AttackAction_Projectile>(thrower, [&](engine::GameObject& root, AttackAction_Projectile& s) {
            s.SetEventTime(0.3f);
            s.SetTemplate(bolt);
            disable = root.AddComponent<AttackAction_DisableMovement>();
            s.SetDisableMovement(disable);
        });
    EventRecorder<engine::GameObject*> made(step->instantiateEvent());
    EXPECT_EQ(step->target(), hero);
    StepSeconds(0.1f);
    // Aimed at 1.5 m above his feet from 1 m up: level toward +x, slightly upward.
    EXPECT_NEAR(step->transform().eulerAngles().y, 90, 0.01f);
    const Vector3 aim = step->transform().forward();
    EXPECT_NEAR(aim.y / aim.x, 0.05f, 1e-3f);
    hero->transform().SetPosition({0, 0, 10});  // he steps aside: the aim follows until the shot
    StepSeconds(0.3f);
    ASSERT_EQ(made.count(), 1u);
    EXPECT_TRUE(step->fired());
    Projectile* projectile = made.last()->GetComponent<Projectile>();
    ASSERT_NE(projectile, nullptr);
    EXPECT_EQ(projectile->sourceActor(), thrower);
    EXPECT_NEAR(engine::math::DeltaAngle(made.last()->transform().eulerAngles().y, 0), 0, 0.01f);
    hero->transform().SetPosition({-10, 0, 0});
    StepSeconds(0.1f);
    EXPECT_NEAR(engine::math::DeltaAngle(step->transform().eulerAngles().y, 0), 0,
                0.01f);  // no aim once fired
}

struct AutoAimCase {
    const char* name;
    std::vector<Vector3> enemies;
    int expected;             // the index of the chosen enemy, -1 for none
    std::vector<int> dead{};  // indices of enemies killed before the swing
};

class PlayerAutoAimTest : public AttackSpawnTest, public ::testing::WithParamInterface<AutoAimCase> {};

TEST_P(PlayerAutoAimTest, APlayerWithoutLockOnAimsAtTheBestEnemyAhead) {
    Actor* hero = MakeActor("Hero", {0, 0, 0}, false, true);
    std::vector<Actor*> enemies;
    for (const Vector3& at : GetParam().enemies) enemies.push_back(MakeActor("Enemy", at, true, false, true));
    StepFrames(1);
    for (int index : GetParam().dead) {
        DamageInfo blow;
        blow.amount = 1000;
        enemies[index]->GetBehaviour<Actor_HealthAndDeath>()->Die(blow);
    }
    AttackAction_Projectile* step = Play<AttackAction_Projectile>(
        hero, [](engine::GameObject&, AttackAction_Projectile& s) { s.SetEventTime(0.5f); });
    const int expected = GetParam().expected;
    EXPECT_EQ(step->target(), expected < 0 ? nullptr : enemies[expected]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerAutoAimTest,
    ::testing::Values(AutoAimCase{"NearerAtEqualAngles", {{-20, 1, 20}, {5, 1, 5}}, 1},
                      AutoAimCase{"StraighterAtEqualDistances", {{6, 1, 8}, {0, 1, 10}}, 1},
                      AutoAimCase{"BehindOrTooFar", {{0, 1, -5}, {0, 1, 60}}, -1},
                      AutoAimCase{"NoEnemies", {}, -1},
                      // A body waiting to be removed is passed over.
                      AutoAimCase{"TheBestIsDead", {{-20, 1, 20}, {5, 1, 5}}, 0, {1}},
                      AutoAimCase{"EveryoneDead", {{-20, 1, 20}, {5, 1, 5}}, -1, {0, 1}}),
    veyran::testing::CaseName());

struct ParticleCase {
    const char* name;
    AttackAction_Particles::ParentMode mode;
    bool attachedAfterMoment;
    bool attachedAfterFinish;
};

class ParticleStepTest : public AttackSpawnTest, public ::testing::WithParamInterface<ParticleCase> {};

TEST_P(ParticleStepTest, ParticlesPlayAtTheirMomentStayOrLeaveByTheirModeAndGoWithTheStep) {
    const ParticleCase& c = GetParam();
    Actor* brute = MakeActor("Brute", {0, 0, 0}, false, false);
    engine::ParticleSystem* particles = nullptr;
    AttackAction_Particles* step =
        Play<AttackAction_Particles>(brute, [&](engine::GameObject&, AttackAction_Particles& s) {
            engine::GameObject* burst = engine::GameObject::Create("Burst");
            burst->transform().SetParent(&s.transform(), false);
            particles = burst->AddComponent<engine::ParticleSystem>();
            s.SetParticleSystem(particles);
            s.SetParentingMode(c.mode);
            s.SetEventTime(0.2f);
        });
    const engine::Ref<engine::ParticleSystem> kept = particles;
    const auto attached = [&] { return particles->transform().parent() == &step->transform(); };
    StepSeconds(0.1f);
    EXPECT_FALSE(particles->isPlaying());
    StepSeconds(0.2f);
    EXPECT_EQ(particles->playCount(), 1);
    EXPECT_EQ(attached(), c.attachedAfterMoment);
    StepSeconds(1);  // the attack has finished
    EXPECT_EQ(attached(), c.attachedAfterFinish);
    instance->TerminateAttack();
    StepFrames(1);
    EXPECT_FALSE(kept);  // even a detached burst goes with its step
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleStepTest,
    ::testing::Values(
        ParticleCase{"ParentToActor", AttackAction_Particles::ParentMode::ParentToActor, true, true},
        ParticleCase{"ParentUntilFinished", AttackAction_Particles::ParentMode::ParentUntilFinished, true,
                     false},
        ParticleCase{"DontParent", AttackAction_Particles::ParentMode::DontParent, false, false}),
    veyran::testing::CaseName());

TEST_F(AttackSpawnTest, SoundGruntAndGameEventStepsActAtTheirMoment) {
    engine::AudioCatalog catalog;
    catalog.events = {{"event:/Whoosh", 100}};
    engine::Audio::LoadCatalog(catalog);
    veyran::testing::GameEventRecorder shout("Shout");
    Corvo::Common::GameEvents::GameEventTrigger shoutSend = shout.Send();
    shoutSend.strings.push_back({"Text", "Hup"});
    AttackAction_GameEvent* event = nullptr;
    Actor* brute = MakeActor("Brute", {4, 0, 0}, false, false);
    AttackAction_CombatGrunt* grunt = nullptr;
    Play<AttackAction_SoundEffect>(brute, [&](engine::GameObject& root, AttackAction_SoundEffect& s) {
        s.SetEventTime(0.2f);
        s.SetSound("event:/Whoosh");
        grunt = root.AddComponent<AttackAction_CombatGrunt>();
        grunt->SetEventTime(0.2f);
        event = root.AddComponent<AttackAction_GameEvent>();
        event->SetEventTime(0.2f);
        event->SetGameEventTrigger(shoutSend);
        root.AddComponent<AttackAction_SoundEffect>()->SetEventTime(0.2f);  // an empty path: silence
    });
    EventRecorder<> grunts(grunt->gruntEvent());
    StepSeconds(0.1f);
    EXPECT_EQ(engine::Audio::InstancesOf("event:/Whoosh").size(), 0u);
    EXPECT_TRUE(shout.empty());
    EXPECT_FALSE(event->eventTriggered());
    StepSeconds(0.8f);
    const auto played = engine::Audio::InstancesOf("event:/Whoosh");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.front()->attributes.position, Vector3(4, 0, 0));  // at the attacker
    EXPECT_EQ(grunts.count(), 1u);
    ASSERT_EQ(shout.count(), 1u);  // once, however often the attack's clock is sampled after
    EXPECT_EQ(shout.last().GetString("Text"), "Hup");
    EXPECT_TRUE(event->eventTriggered());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

}  // namespace
