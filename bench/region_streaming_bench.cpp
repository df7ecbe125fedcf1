// The per-frame streaming update, against the bare circle tests it is made of.
//
//   BM_StreamingUpdate: RegionAgent::Step of 2 agents among 60 loaded regions (concave 8-corner
//                       footprints about 24 m across, on a 30 m grid), the agents swaying inside
//                       their hysteresis so no region joins or leaves: the radii, three circle
//                       queries per agent through the ground-plane world (its Box2D tree, the layer
//                       filter, the exact tests, the order), the region lookups and the set checks.
//                       Counter allocs: heap allocations per iteration, which must be 0.
//   BM_BareCircleTests: the floor: the same 2 x 3 circle tests against every one of the 60
//                       footprints in a plain loop over Polygon2D (Box2D shapes), hits counted.
// The ratio that counts: BM_StreamingUpdate / BM_BareCircleTests (items are agent steps in both).
//
//   bench_region_streaming_bench --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/polygon_2d.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "support/allocation_counter.h"
#include "world/streaming/region.h"
#include "world/streaming/region_agent.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::OpenWorld::RegionLoading::Region;
using Corvo::OpenWorld::RegionLoading::RegionAgent;
using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::Vector2;
using engine::Vector3;

constexpr int kRegions = 60;
constexpr int kColumns = 10;
constexpr float kSpacing = 30;  // metres between region centres
constexpr int kAgents = 2;
constexpr float kFrame = 1.0f / 60;

// A notched octagon around the origin, about 24 m across (x, z).
std::vector<Vector3> Outline() {
    return {{12, 0, 0}, {8, 0, 8}, {0, 0, 12}, {-8, 0, 8}, {-12, 0, 0}, {-8, 0, -8}, {0, 0, -3}, {8, 0, -8}};
}
Vector3 RegionCentre(int i) {
    return Vector3(kSpacing * (i % kColumns), 0, kSpacing * (i / kColumns));
}
const std::array<Vector3, kAgents> kAgentAt = {Vector3(120, 0, 75), Vector3(165, 0, 60)};
const std::array<float, 3> kRadii = {20, 60, 90};  // emergency, load and unload at the default distance

// One runtime with the regions loaded around two agents.
struct Field {
    engine::LogCapture quiet;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    std::array<RegionAgent*, kAgents> agents{};

    Field() {
        const int layer = engine::LayerMask::NameToLayer("Regions");
        for (int i = 0; i < kRegions; ++i) {
            const std::string name = "Region " + std::to_string(i);
            runtime->scenes().AddToCatalog(name + " Content", [](engine::Scene&) {},
                                           {.load = 1, .unload = 1});
            engine::GameObject* object = engine::GameObject::Create(name);
            object->SetLayer(layer);
            object->transform().SetPosition(RegionCentre(i));
            auto* region = object->AddComponent<Region>();
            region->SetSceneName(name + " Content");
            region->SetPolygonPoints(Outline());
        }
        for (int a = 0; a < kAgents; ++a) {
            engine::GameObject* object = engine::GameObject::Create("Agent");
            object->transform().SetPosition(kAgentAt[a]);
            agents[a] = object->AddComponent<RegionAgent>();
        }
        runtime->StepFrames(2, kFrame);
        for (int i = 0; i < 500 && !RegionLoading::regionsCurrentlyLoading().empty(); ++i)
            runtime->Step(kFrame);
        runtime->StepFrames(2, kFrame);
    }
};

void BM_StreamingUpdate(benchmark::State& state) {
    Field field;
    long iterations = 0;
    long allocations = 0;
    {
        // Moving an agent allocates nothing either, so the whole loop is counted.
        const veyran::testing::AllocationCounter counter;
        for (auto _ : state) {
            const float sway = 0.5f * std::sin(0.01f * static_cast<float>(iterations++));
            for (int a = 0; a < kAgents; ++a) {
                field.agents[a]->transform().SetPosition(kAgentAt[a] + Vector3(sway, 0, -sway));
                field.agents[a]->Step();
            }
        }
        allocations = counter.count();
    }
    state.SetItemsProcessed(state.iterations() * kAgents);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["joined"] = static_cast<double>(field.agents[0]->currentRegions().size());
}

void BM_BareCircleTests(benchmark::State& state) {
    engine::LogCapture quiet;
    std::vector<engine::Polygon2D> footprints;
    footprints.reserve(kRegions);
    for (int i = 0; i < kRegions; ++i) {
        std::vector<Vector2> points;
        for (const Vector3& p : Outline())
            points.emplace_back(RegionCentre(i).x + p.x, RegionCentre(i).z + p.z);
        footprints.emplace_back("Footprint", points);
    }
    long iterations = 0;
    for (auto _ : state) {
        const float sway = 0.5f * std::sin(0.01f * static_cast<float>(iterations++));
        int hits = 0;
        for (int a = 0; a < kAgents; ++a) {
            const Vector2 at(kAgentAt[a].x + sway, kAgentAt[a].z - sway);
            for (float radius : kRadii)
                for (const engine::Polygon2D& footprint : footprints)
                    hits += footprint.OverlapsCircle(at, radius);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kAgents);
}

BENCHMARK(BM_StreamingUpdate);
BENCHMARK(BM_BareCircleTests);

}  // namespace

BENCHMARK_MAIN();
