// A frame of a warband of every enemy kind fighting, against the physics queries their brains and
// movers make in it.
//
//   BM_WarbandFrame:        engine::Runtime::Step (one fixed step per frame) of 60 enemies, ten of
//                           each kind the warband sandbox's camp holds (grunt, shield bearer, slicer,
//                           flyer, warper, climbable giant, from the same templates), every one in
//                           aggro on one of 2 players on one floor: the state routines of each kind,
//                           the target measures, the steering, the ledge tests, the hover movers'
//                           ground rays, the swings, the warps, the movers and the physics step, in
//                           the game booted as the runner boots it. The sandbox's own log reports are
//                           taken off the enemies: the frame is theirs, not the log's.
//   BM_WarbandBareQueries:  those queries made bare on the same world, per enemy: the kill-zone box,
//                           the ledge test's two sphere casts (the giant's one), the 5 m crowding
//                           overlap and, for the two hovering kinds, the ground ray. A brain makes the
//                           crowding overlap only while walking up or backing off, so this is the most
//                           a frame asks of them; the warper's spot search runs once per warp and the
//                           hurtboxes' overlaps only in a swing's window, and are left out.
// allocs_per_frame counts heap allocations; aggroed is the share of the warband in aggro as the
// timing ended (1: all of it). The ratio that counts: BM_WarbandFrame / BM_WarbandBareQueries.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/enemy_database.h"
#include "common/warband_rows.h"
#include "content/sandbox/sandbox_grunts.h"
#include "content/sandbox/sandbox_warband.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "engine/scenes/scene_manager.h"
#include "player/actor/actor.h"
#include "support/allocation_counter.h"

namespace {

using engine::Vector3;
using veyran::content::kSandboxWarbandPosts;

constexpr int kEnemies = 60;
constexpr int kKinds = static_cast<int>(std::size(kSandboxWarbandPosts));
constexpr float kFrame = 0.02f;    // equal to the fixed step: one fixed step per frame
constexpr float kHealth = 1.0e9f;  // the players outlast every run
constexpr EnemyZone kZone = EnemyZone::Forest;
constexpr int kWarmUpFrames = 200;  // into the fight, buffers at working size

std::vector<engine::GameObject*>& Warband() {
    static std::vector<engine::GameObject*> enemies;
    return enemies;
}

// Six rows of ten in front of the players, the kinds taking turns along each row, all facing them.
void BuildWarband(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    Warband() = veyran::bench::AddWarbandRows(kZone, kEnemies, kHealth);
}

const engine::SceneRegistrar kWarbandScene("BenchWarband", &BuildWarband);

struct Fight {
    Fight() : runtime(std::make_unique<engine::Runtime>()) {
        // Every line the boot and the fight log is kept off the console, and counted.
        sink = engine::Log::AddSink([this](const engine::LogEntry&) { ++lines; });
        runtime->Boot("BenchWarband");
        runtime->StepFrames(kWarmUpFrames, kFrame);
    }
    ~Fight() { engine::Log::RemoveSink(sink); }

    std::unique_ptr<engine::Runtime> runtime;
    int sink = -1;
    long lines = 0;
};

Fight& Shared() {
    static Fight fight;
    return fight;
}

void BM_WarbandFrame(benchmark::State& state) {
    Fight& fight = Shared();
    long allocations = 0;
    const long linesBefore = fight.lines;
    {
        veyran::testing::AllocationCounter counter;
        for (auto _ : state) fight.runtime->Step(kFrame);
        allocations = counter.count();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    state.counters["log_lines_per_frame"] =
        benchmark::Counter(static_cast<double>(fight.lines - linesBefore) / frames);
    state.counters["aggroed"] = benchmark::Counter(veyran::bench::WarbandAggroedShare(Warband()));
    state.SetItemsProcessed(state.iterations() * kEnemies);
}
BENCHMARK(BM_WarbandFrame);

void BM_WarbandBareQueries(benchmark::State& state) {
    Shared();  // the warband stands on its world
    const int ground = engine::LayerMask::GetMask("Ground");
    const int actors = engine::LayerMask::GetMask("Actor");
    const int killZones = engine::LayerMask::GetMask("EnemyKillZone");
    std::vector<bool> giant, hovering;
    for (int i = 0; i < kEnemies; ++i) {
        const EnemyType type = kSandboxWarbandPosts[i % kKinds].type;
        giant.push_back(type == EnemyType::Climable);
        hovering.push_back(type == EnemyType::Flyer || type == EnemyType::Warper);
    }
    engine::RaycastHit hit;
    std::vector<engine::Collider*> found;
    found.reserve(kEnemies + 2);
    long allocations = 0;
    {
        veyran::testing::AllocationCounter counter;
        for (auto _ : state) {
            for (int i = 0; i < kEnemies; ++i) {
                const engine::Transform& at = Warband()[i]->transform();
                const Vector3 position = at.position();
                const Vector3 forward = at.forward();
                benchmark::DoNotOptimize(engine::Physics::OverlapBox(position + Vector3(0, 1, 0),
                                                                     {0.5f, 1, 0.5f}, found,
                                                                     engine::math::Identity(), killZones));
                if (giant[i]) {
                    benchmark::DoNotOptimize(engine::Physics::SphereCast(
                        position + Vector3(0, 1, 0) + forward * 3.0f, 0.1f, {0, -1, 0}, hit, 2, ground));
                } else {
                    for (float ahead : {1.5f, 3.0f})
                        benchmark::DoNotOptimize(
                            engine::Physics::SphereCast(position + Vector3(0, 3, 0) + forward * ahead, 0.1f,
                                                        {0, -1, 0}, hit, 10, ground));
                }
                benchmark::DoNotOptimize(engine::Physics::OverlapSphere(position, 5, found, actors));
                if (hovering[i])
                    benchmark::DoNotOptimize(
                        engine::Physics::Raycast(position + Vector3(0, 1, 0), {0, -1, 0}, hit, 1000, ground));
            }
        }
        allocations = counter.count();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kEnemies);
}
BENCHMARK(BM_WarbandBareQueries);

}  // namespace

BENCHMARK_MAIN();
