// A parameter set on every running instance of one event path, through the registry and by hand.
//
//   BM_RegistrySetParameter: FMODEventManager::SetParameterOnEvent on a path with N registered,
//                            playing instances (among other paths' instances), each written only
//                            after a successful read of the same parameter.
//   BM_BareLoop:             the same read-then-write on the same N handles, held in a plain vector.
// The ratio BM_RegistrySetParameter / BM_BareLoop is the registry's own cost (items are instances).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "presentation/audio/fmod_event_manager.h"

namespace {

constexpr const char* kFight = "event:/Music/Fight";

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

            const std::string otherPath = "event:/Ambience/Other" + std::to_string(n % 8);
            engine::AudioEventInstance other = engine::Audio::CreateInstance(otherPath);
            other.Start();
            FMODEventManager::RegisterEvent(otherPath, other);
        }
    }

    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    std::vector<engine::AudioEventInstance> instances;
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

BENCHMARK(BM_RegistrySetParameter)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoop)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
