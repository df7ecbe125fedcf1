// A frame of the final fight's shield-and-crystals stage at its busiest, against its projectile and
// query work done bare.
//
//   BM_ShieldStageFrame:  engine::Runtime::Step of the stage with a whole volley in flight: kBolts
//                         arcing bolts (each frame its arc step and its sweep on "Ground" and
//                         "Hitbox") and the kBolts warning rings under the player, with the boss in
//                         his shield standing and facing, the player and the stage's volley routine
//                         waiting out its gap (one fixed step per frame).
//   BM_ShieldStageBare:   the same bolts' work bare on the same world: per bolt the arc's point and
//                         the same box sweep, with no components, routines or frame around them.
// The ratio of the frame to the bare work is what the stage, its routines and the frame cost beyond
// the projectiles' own arithmetic and queries.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "combat/bosses/actor_attack_morvane.h"
#include "combat/bosses/actor_enemy_ai_morvane.h"
#include "combat/bosses/actor_health_and_death_morvane.h"
#include "combat/bosses/actor_movement_morvane.h"
#include "combat/bosses/morvane_fight_early_warning_ring.h"
#include "combat/bosses/morvane_fight_morvane_attack.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/projectiles/projectile.h"
#include "combat/projectiles/projectile_arced.h"
#include "common/simple_bodies.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/utility/extra_math.h"
#include "progression/application_config_data.h"

namespace {

using engine::Vector3;
using Stage = Actor_EnemyAI_Morvane::MorvaneStage;

constexpr int kBolts = 12;           // a volley at its densest
constexpr float kFrame = 0.02f;      // equal to the fixed step
constexpr float kBoltSpeed = 0.05f;  // metres per second: still in flight when the batch ends
constexpr int kBatchFrames = 500;    // frames timed per world: all within the bolts' lifetime

struct ShieldStage {
    ShieldStage() : runtime(std::make_unique<engine::Runtime>()) {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Random::Seed(9);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({80, 1, 80});
        {
            engine::CreationBatch batch;
            veyran::bench::AddSimplePlayer("Player", {0, 1.05f, 8}, 1, 1.0e9f);
        }
        BuildBoss();
        const engine::Prefab* bolt =
            engine::Assets::Create<engine::Prefab>("Bolt", [](engine::GameObject& root) {
                auto* arced = root.AddComponent<Projectile_Arced>();
                arced->SetSpeed(kBoltSpeed);
                arced->SetArc(engine::AnimationCurve::Linear(0, 1, 1, 0));
            });
        const engine::Prefab* ring =
            engine::Assets::Create<engine::Prefab>("Ring", [](engine::GameObject& root) {
                root.AddComponent<MorvaneFight_EarlyWarningRing>()->_groundMask =
                    engine::LayerMask{engine::LayerMask::GetMask("Ground")};
            });
        engine::GameObject* o = engine::GameObject::Create("Shield Stage");
        o->transform().SetPosition({0, 8, -6});
        stage = o->AddComponent<MorvaneFight_MorvaneAttack>();
        stage->SetMorvane(boss, health);
        stage->SetProjectilePrefab(bolt);
        stage->SetEarlyWarningPrefab(ring);
        stage->SetAttackDiameter(3);
        stage->SetTimeBetweenCreateProjectile(kFrame);
        stage->SetTimeBetweenShotsRange({kFrame, kFrame});
        stage->SetTimeBetweenVolleyRange({1.0e6f, 1.0e6f});  // the next volley never comes within a batch
        stage->SetProjectileAmtRange(kBolts, kBolts);
        runtime->StepFrames(2, kFrame);
        CustomValues::SetCustomValue(MorvaneFight_MorvaneAttack::kAttacking, 1);
        // Made one a frame, then fired one a frame: the whole volley in flight, every ring shown.
        runtime->StepFrames(2 * kBolts + 4, kFrame);
    }

    void BuildBoss() {
        engine::CreationBatch batch;
        engine::GameObject* o = engine::GameObject::Create("Morvane");
        o->SetLayer(engine::LayerMask::NameToLayer("Actor"));
        o->transform().SetPosition({0, 1.05f, -6});
        auto* controller = o->AddComponent<engine::CharacterController>();
        controller->SetRadius(0.5f);
        controller->SetHeight(2);
        auto* actor = o->AddComponent<Actor>();
        auto* mover = o->AddComponent<Actor_Movement_Morvane>();
        mover->SetCharacterController(controller);
        auto* enemy = o->AddComponent<Actor_Enemy>();
        enemy->SetAggroDistance(60);
        health = o->AddComponent<Actor_HealthAndDeath_Morvane>();
        auto* runner = o->AddComponent<Actor_Attack_Morvane>();
        boss = o->AddComponent<Actor_EnemyAI_Morvane>();
        actor->SetActorBehaviours({mover, enemy, health, runner, boss});
    }

    engine::LogCapture quiet;  // the stage's set-up lines stay off the console
    std::unique_ptr<engine::Runtime> runtime;
    Actor_EnemyAI_Morvane* boss = nullptr;
    Actor_HealthAndDeath_Morvane* health = nullptr;
    MorvaneFight_MorvaneAttack* stage = nullptr;
};

void BM_ShieldStageFrame(benchmark::State& state) {
    auto world = std::make_unique<ShieldStage>();
    int frames = 0;
    for (auto _ : state) {
        if (frames == kBatchFrames) {
            state.PauseTiming();
            world.reset();
            world = std::make_unique<ShieldStage>();
            frames = 0;
            state.ResumeTiming();
        }
        world->runtime->Step(kFrame);
        ++frames;
    }
    int inFlight = 0;
    for (const engine::Ref<Projectile_Arced>& bolt : world->stage->castedProjectiles())
        inFlight += bolt && bolt->fired() && bolt->arcRunning();
    state.counters["bolts"] = inFlight;
    state.counters["rings"] =
        static_cast<double>(engine::FindObjectsOfType<MorvaneFight_EarlyWarningRing>().size());
}
BENCHMARK(BM_ShieldStageFrame);

// Each bolt's frame bare: the arc's point at its fraction and the sweep Projectile::CheckHit makes.
void BM_ShieldStageBare(benchmark::State& state) {
    ShieldStage world;
    struct Bare {
        Vector3 start, end, at;
        engine::Quaternion rotation;
        float t = 0, distance = 1;
    };
    std::vector<Bare> bolts;
    for (const engine::Ref<Projectile_Arced>& entry : world.stage->castedProjectiles()) {
        const Projectile_Arced* p = entry.Get();
        Bare b;
        b.start = p->transform().position();
        b.end = {0, 0, 8};
        b.at = b.start;
        b.rotation = p->transform().rotation();
        b.distance = glm::length(b.end - b.start);
        bolts.push_back(b);
    }
    const engine::AnimationCurve arc = engine::AnimationCurve::Linear(0, 1, 1, 0);
    const int mask = engine::LayerMask::GetMask("Ground", "Hitbox");
    const float heightStart = 8;
    int frames = 0;
    for (auto _ : state) {
        // As the frame's world is made anew, the bolts start their arcs again.
        if (frames++ == kBatchFrames) {
            frames = 1;
            for (Bare& b : bolts) b.t = 0;
        }
        for (Bare& b : bolts) {
            b.t += kFrame / b.distance * kBoltSpeed;
            const float along = b.t < 1 ? b.t : 1;
            const float height =
                Corvo::Common::Utility::ExtraMath::Map(arc.Evaluate(b.t), 0, 1, 0, heightStart);
            b.at = {b.start.x + (b.end.x - b.start.x) * along, height,
                    b.start.z + (b.end.z - b.start.z) * along};
            engine::RaycastHit hit;
            const bool struck =
                engine::Physics::BoxCast(b.at, {0.1f, 0.1f, Projectile::kSweepDepth}, {0, 0, 1}, hit,
                                         b.rotation, Projectile::kSweepMargin, mask);
            benchmark::DoNotOptimize(struck);
        }
        benchmark::DoNotOptimize(bolts.data());
    }
    state.counters["bolts"] = static_cast<double>(bolts.size());
}
BENCHMARK(BM_ShieldStageBare);

}  // namespace

BENCHMARK_MAIN();
