// A frame of melee enemies fighting, against the physics queries their brains make in it.
//
//   BM_MeleeFrame:        engine::Runtime::Step of 60 simple melee enemies on their movers around 2
//                         players on one floor (one fixed step per frame): the state routines, the
//                         target measures, the steering with its anti-clumping, the ledge test, the
//                         swings started on the attack runners, the movers and the physics step.
//   BM_MeleeBareQueries:  the brains' queries, made bare on the same world: per enemy the two ledge
//                         sphere casts, the kill-zone box and the 5 m crowding overlap. A brain makes
//                         the crowding overlap only while walking up or backing off, so this is the
//                         most a frame asks of the physics queries.
// The ratio of the frame to the bare queries is what the brains, their movers and the frame around
// them cost beyond their queries; with the baseline at its ceiling it is the least that can be.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_ai_simple.h"
#include "common/simple_bodies.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "progression/application_config_data.h"

namespace {

using engine::Vector3;

constexpr int kEnemies = 60;
constexpr float kFrame = 0.02f;      // equal to the fixed step: one fixed step per frame
constexpr float kHealth = 1.0e9f;    // nobody dies within a run
constexpr float kHalfHeight = 1.0f;  // capsule centre to feet

struct Arena {
    Arena() : runtime(std::make_unique<engine::Runtime>()) {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        swing = engine::Assets::Create<engine::Prefab>("Swing", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(0.8f);
        });
        Character("Player 1", {-3, kHalfHeight, 0}, true);
        Character("Player 2", {3, kHalfHeight, 0}, true);
        for (int i = 0; i < kEnemies; ++i) {
            const float x = (i % 10) * 3.0f - 13.5f;
            const float z = (i / 10) * 3.0f + 6;
            enemies.push_back(Character("Enemy " + std::to_string(i), {x, kHalfHeight + 0.1f, z}, false));
        }
        runtime->StepFrames(200, kFrame);  // into the fight, buffers at working size
    }

    engine::GameObject* Character(const std::string& name, const Vector3& centre, bool player) {
        engine::CreationBatch batch(runtime->world());
        if (player) return veyran::bench::AddSimplePlayer(name, centre, kHalfHeight, kHealth);
        const veyran::bench::SimpleBody body =
            veyran::bench::AddSimpleBody(name, centre, kHalfHeight, kHealth);
        auto* enemy = body.object->AddComponent<Actor_Enemy>();
        auto* runner = body.object->AddComponent<Actor_Attack>();
        auto* brain = body.object->AddComponent<Actor_EnemyAI_Simple>();
        brain->SetRunSpeed(4);
        brain->SetAttackDistanceRange({0, 2});
        brain->SetAttackPrefab(swing);
        body.actor->SetActorBehaviours({body.mover, enemy, body.health, runner, brain});
        return body.object;
    }

    std::unique_ptr<engine::Runtime> runtime;
    const engine::Prefab* swing = nullptr;
    std::vector<engine::GameObject*> enemies;
};

Arena& Shared() {
    static Arena arena;
    return arena;
}

void BM_MeleeFrame(benchmark::State& state) {
    Arena& arena = Shared();
    for (auto _ : state) arena.runtime->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kEnemies);
}
BENCHMARK(BM_MeleeFrame);

void BM_MeleeBareQueries(benchmark::State& state) {
    Arena& arena = Shared();
    const int ground = engine::LayerMask::GetMask("Ground");
    const int actors = engine::LayerMask::GetMask("Actor");
    const int killZones = engine::LayerMask::GetMask("EnemyKillZone");
    engine::RaycastHit hit;
    std::vector<engine::Collider*> found;
    found.reserve(kEnemies + 2);
    for (auto _ : state) {
        for (engine::GameObject* enemy : arena.enemies) {
            const Vector3 position = enemy->transform().position();
            const Vector3 forward = enemy->transform().forward();
            for (float ahead : {1.5f, 3.0f})
                benchmark::DoNotOptimize(engine::Physics::SphereCast(
                    position + Vector3(0, 3, 0) + forward * ahead, 0.1f, {0, -1, 0}, hit, 10, ground));
            benchmark::DoNotOptimize(engine::Physics::OverlapBox(position + Vector3(0, 1, 0), {0.5f, 1, 0.5f},
                                                                 found, engine::math::Identity(), killZones));
            benchmark::DoNotOptimize(engine::Physics::OverlapSphere(position, 5, found, actors));
        }
    }
    state.SetItemsProcessed(state.iterations() * kEnemies);
}
BENCHMARK(BM_MeleeBareQueries);

}  // namespace

BENCHMARK_MAIN();
