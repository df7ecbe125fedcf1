// The registry of running audio instances (FMODEventManager) with N live instances of one path, as
// many again of eight other paths, against the same done by hand.
//
//   BM_RegistrySetParameter: FMODEventManager::SetParameterOnEvent on that path, each instance written
//                            only after a successful read of the same parameter.
//   BM_BareLoop:             the same read-then-write on the same N handles, held in a plain vector.
//   BM_BareMapSetParameter:  the same, the handles found by path in a bare map of path to vector
//                            holding the same 2N entries.
//   BM_RegistryChurn:        one more instance of another path registered and deregistered (a region's
//                            ambience coming and going) among the 2N.
//   BM_BareMapChurn:         the same insert and erase in the bare map.
// The ratios BM_RegistrySetParameter / BM_BareMapSetParameter (and / BM_BareLoop) and
// BM_RegistryChurn / BM_BareMapChurn are the registry's own cost (items are instances written, or
// register-deregister pairs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "presentation/audio/fmod_event_manager.h"

namespace {

constexpr const char* kFight = "event:/Music/Fight";
constexpr const char* kChurnPath = "event:/Ambience/Other3";  // one of the other paths

// A runtime with N instances of the fight music and as many of other paths, all registered.
struct Fixture {
    explicit Fixture(int count) {
        engine::AudioCatalog catalog;
        catalog.events.push_back({.path = kFight,
                                  .looping = true,
                                  .parameters = {{.name = "Phase", .maximum = 4, .seekSpeed = 2}}});
        for (int other = 0; other < 8; ++other)
            catalog.events.push_back({.path = "event:/Ambience/Other" + std::to_string(other),
                                      .looping = true,
                                      .parameters = {{.name = "Phase", .maximum = 4}}});
        engine::Audio::LoadCatalog(catalog);
        for (int n = 0; n < count; ++n) {
            engine::AudioEventInstance fight = engine::Audio::CreateInstance(kFight);
            fight.Start();
            FMODEventManager::RegisterEvent(kFight, fight);
            instances.push_back(fight);
            bareMap[kFight].push_back(fight);

            const std::string otherPath = "event:/Ambience/Other" + std::to_string(n % 8);
            engine::AudioEventInstance other = engine::Audio::CreateInstance(otherPath);
            other.Start();
            FMODEventManager::RegisterEvent(otherPath, other);
            bareMap[otherPath].push_back(other);
        }
        churn = engine::Audio::CreateInstance(kChurnPath);
        churn.Start();
    }

    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    std::vector<engine::AudioEventInstance> instances;
    // The registry's entries as a bare map keeps them: path to the instances, in registration order.
    std::map<std::string, std::vector<engine::AudioEventInstance>, std::less<>> bareMap;
    engine::AudioEventInstance churn;  // started, registered and deregistered by the churn cases
};

void BM_RegistrySetParameter(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    float phase = 0;
    for (auto _ : state) {
        FMODEventManager::SetParameterOnEvent(kFight, "Phase", phase);
        phase = phase >= 4 ? 0 : phase + 1;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareLoop(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    float phase = 0;
    for (auto _ : state) {
        for (engine::AudioEventInstance& instance : fixture.instances) {
            float current = 0;
            if (instance.GetParameter("Phase", &current)) instance.SetParameter("Phase", phase);
        }
        benchmark::ClobberMemory();
        phase = phase >= 4 ? 0 : phase + 1;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareMapSetParameter(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    float phase = 0;
    const std::string_view path = kFight;
    for (auto _ : state) {
        const auto found = fixture.bareMap.find(path);
        if (found != fixture.bareMap.end())
            for (engine::AudioEventInstance& instance : found->second) {
                float current = 0;
                if (instance.GetParameter("Phase", &current)) instance.SetParameter("Phase", phase);
            }
        benchmark::ClobberMemory();
        phase = phase >= 4 ? 0 : phase + 1;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RegistryChurn(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FMODEventManager::RegisterEvent(kChurnPath, fixture.churn);
        FMODEventManager::DeregisterEvent(kChurnPath, fixture.churn);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BareMapChurn(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    const std::string_view path = kChurnPath;
    for (auto _ : state) {
        auto found = fixture.bareMap.find(path);
        if (found == fixture.bareMap.end()) found = fixture.bareMap.try_emplace(std::string(path)).first;
        found->second.push_back(fixture.churn);
        found = fixture.bareMap.find(path);
        if (found != fixture.bareMap.end()) {
            std::erase(found->second, fixture.churn);
            if (found->second.empty()) fixture.bareMap.erase(found);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RegistrySetParameter)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoop)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareMapSetParameter)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegistryChurn)->Arg(200)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BareMapChurn)->Arg(200)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
