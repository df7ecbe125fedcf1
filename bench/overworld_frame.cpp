// The busiest overworld frame there is short of a scripted fight: two players at the forest's
// clearing with 60 enemies in aggro on them, the city's crowd with every body the pool lets out, and
// all three regions of the overworld loaded around them.
//
//   BM_OverworldFrame: engine::Runtime::Step (one fixed step per frame) of the runtime booted on a
//                      scene of its own holding the two players (the fight benches' simple bodies)
//                      and 60 enemies, ten of each kind of the warband sandbox's camp (from the same
//                      templates), in six rows before them on the forest's floor; the forest's, the
//                      city's and the snowy mountain's sub-scenes loaded beside it, with what each
//                      builds (minibosses' arenas, puzzle doors, music, the city's chase, movers and
//                      walkways, the mountain's fountain, pass and mole garden); and the pedestrian
//                      pool filled and drawn from until it gives no more (30 out), the bodies set
//                      along the city's walkways. The walkways alone never keep that many out (one
//                      body every few seconds each, each back after ten), so the bench draws them;
//                      the routes still run beside them, finding the pool spent.
//                      Played once: kWarmUpFrames, then kFrames inside PlayOverworldFrames.
//                      Counters: frames, allocs (heap allocations per frame), errors (lines logged
//                      as errors over the run), aggroed (the warband's share in aggro at the end),
//                      npcs_out (pedestrians out at the end). The label names the scenes loaded.
//
// PlayOverworldFrames is kept out of line so that a profiler can collect only inside it:
// scripts/callgrind-overworld-frame counts the instructions per frame and the share the physics
// queries take, which is the figure that counts; the wall time here is a guide.
//
//   bench_overworld_frame
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/enemies/actor_enemy.h"
#include "common/warband_rows.h"
#include "content/overworld/city_crowd.h"
#include "content/overworld/overworld.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "player/actor/actor.h"
#include "support/allocation_counter.h"
#include "world/crowds/npc_pool.h"

namespace {

using engine::Vector3;

constexpr int kEnemies = 60;
constexpr float kFrame = 0.02f;    // equal to the fixed step: one fixed step per frame
constexpr float kHealth = 1.0e9f;  // the players outlast every run
constexpr EnemyZone kZone = EnemyZone::Forest;
constexpr int kWarmUpFrames = 200;  // into the fight, buffers at working size
constexpr int kFrames = 300;

std::vector<engine::GameObject*>& Warband() {
    static std::vector<engine::GameObject*> enemies;
    return enemies;
}

// The players at the forest's clearing; six rows of ten enemies north of them, the kinds taking
// turns along each row, all facing them. The forest's floor holds them once its sub-scene is in.
void BuildBusyOverworld(engine::Scene&) {
    Warband() = veyran::bench::AddWarbandRows(kZone, kEnemies, kHealth);
}

const engine::SceneRegistrar kBusyOverworld("BenchBusyOverworld", &BuildBusyOverworld);

// Every body the pool lets out, spread round the city's walkways in turn.
int DrawTheCrowd() {
    NPCPool::PopulatePool();
    int out = 0;
    while (engine::GameObject* npc = NPCPool::GrabFromPool()) {
        const veyran::content::CityWalkway& walkway =
            veyran::content::kCityWalkways[out % veyran::content::kCityWalkways.size()];
        const int step = out / static_cast<int>(veyran::content::kCityWalkways.size());
        const Vector3& from = walkway.corners[step % 4];
        const Vector3& to = walkway.corners[(step + 1) % 4];
        npc->transform().SetPosition(glm::mix(from, to, 0.25f * static_cast<float>(step / 4 + 1)));
        ++out;
    }
    return out;
}

// Kept out of line (and so out of its caller) so that a profiler can toggle collection on its entry
// and exit: everything it runs is the measured frames and nothing else.
[[gnu::noinline]] int PlayOverworldFrames(engine::Runtime& runtime, int frames) {
    for (int frame = 0; frame < frames; ++frame) runtime.Step(kFrame);
    return frames;
}

void BM_OverworldFrame(benchmark::State& state) {
    int errors = 0;
    // Every line the boot and the frames log is kept off the console; the errors are counted.
    const int sink = engine::Log::AddSink([&errors](const engine::LogEntry& entry) {
        if (entry.level == engine::LogLevel::Error) ++errors;
    });
    {
        const auto runtime = std::make_unique<engine::Runtime>();
        runtime->Boot("BenchBusyOverworld");
        std::string scenes = "BenchBusyOverworld";
        for (const veyran::content::OverworldRegion& area : veyran::content::kOverworldRegions) {
            const std::string name(area.sceneName);
            if (runtime->scenes().LoadSceneImmediate(name, engine::LoadSceneMode::Additive))
                scenes += ", " + name;
        }
        const int drawn = DrawTheCrowd();
        runtime->StepFrames(kWarmUpFrames, kFrame);

        int frames = 0;
        long allocations = 0;
        for (auto _ : state) {
            const veyran::testing::AllocationCounter counter;
            frames = PlayOverworldFrames(*runtime, kFrames);
            allocations = counter.count();
        }
        if (drawn < NPCPool::GetMaxNPCsOut())
            state.SkipWithError("the pool let fewer bodies out than its limit");
        state.SetLabel("scenes loaded: " + scenes);
        state.SetItemsProcessed(frames);
        state.counters["frames"] = frames;
        state.counters["allocs"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
        state.counters["errors"] = errors;
        state.counters["aggroed"] = veyran::bench::WarbandAggroedShare(Warband());
        state.counters["npcs_out"] = static_cast<double>(NPCPool::npcsInWorld().size());
    }
    engine::Log::RemoveSink(sink);
}
// Once: the frames follow on from the warm-up, as a frame follows the one before it.
BENCHMARK(BM_OverworldFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
