// The mission log's road of a mission, against the bare map updates that road boils down to.
//
//   BM_MissionLogGiveStepComplete: for each of 32 missions, in one go: give it, start it, set its
//       second step and complete it, through Missions (events, triggers, the selection's waypoint,
//       the markers, the step templates, the scheduled saves). Each mission has a waypoint position,
//       a template and two step templates; nobody listens to the events. Between batches, outside
//       the timing, the log is cleared and one long frame lets the scheduled saves and the
//       destroyed templates go.
//   BM_BareMapGiveStepComplete: the same 32 missions in a hash map from the mission to its state and
//       step: insert, state to running, step set, state to complete; cleared after each batch, inside
//       the timing (pausing the clock would cost more than the clear).
// The figure is the ratio of the two per batch.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "story/missions/mission_step_instance.h"
#include "story/missions/missions.h"

namespace {

constexpr int kMissions = 32;

struct World {
    World() {
        // The saves find no slot and say so; the bench wants none of that on the console.
        sink = engine::Log::AddSink([](const engine::LogEntry&) {});
        runtime = std::make_unique<engine::Runtime>();
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        auto* missionTemplate = engine::Assets::Create<engine::Prefab>(
            "Mission", [](engine::GameObject& root) { root.AddComponent<MissionInstance>(); });
        auto* stepTemplate = engine::Assets::Create<engine::Prefab>(
            "Step", [](engine::GameObject& root) { root.AddComponent<MissionStepInstance>(); });
        auto* place = engine::Assets::Create<PositionData>("Place", engine::Vector3(10, 0, 10));
        for (int i = 0; i < kMissions; ++i) {
            auto* mission = engine::Assets::Create<MissionData>("Mission" + std::to_string(i));
            mission->missionPrefab = missionTemplate;
            mission->missionWaypointPosition = place;
            for (int s = 0; s < 2; ++s) {
                auto* step = engine::Assets::Create<MissionStepData>("Step");
                step->missionStepPrefab = stepTemplate;
                mission->missionSteps.push_back(step);
            }
            missions.push_back(mission);
        }
    }
    ~World() {
        runtime.reset();
        engine::Log::RemoveSink(sink);
    }

    void Reset() {
        Missions::ClearMissions();
        runtime->Step(2.0f);  // past the save delay: the scheduled saves run out, the templates go
    }

    std::unique_ptr<engine::Runtime> runtime;
    std::vector<MissionData*> missions;
    int sink = 0;
};

void BM_MissionLogGiveStepComplete(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        for (MissionData* mission : world.missions) {
            Missions::GiveMission(mission);
            Missions::StartMission(mission);
            Missions::SetMissionStep(mission->missionSteps[1].Get());
            Missions::CompleteMission(mission);
        }
        benchmark::DoNotOptimize(Missions::missionLog().data());
        state.PauseTiming();
        world.Reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMissions);
}
BENCHMARK(BM_MissionLogGiveStepComplete);

void BM_BareMapGiveStepComplete(benchmark::State& state) {
    World world;
    struct Entry {
        int state = 0;
        const MissionStepData* step = nullptr;
    };
    std::unordered_map<const MissionData*, Entry> log;
    log.reserve(kMissions);
    for (auto _ : state) {
        for (MissionData* mission : world.missions) {
            log.emplace(mission, Entry{});
            log[mission].state = 1;
            log[mission].step = mission->missionSteps[1].Get();
            log[mission].state = 2;
        }
        benchmark::DoNotOptimize(log.size());
        log.clear();  // cheaper than pausing the clock around it
    }
    state.SetItemsProcessed(state.iterations() * kMissions);
}
BENCHMARK(BM_BareMapGiveStepComplete);

}  // namespace

BENCHMARK_MAIN();
