// Custom values on the designers' path: an assignment parsed and applied, and a three-clause
// condition evaluated, each beside the bare operation it wraps (hash lookups of the same names),
// so the ratio shows what the text languages cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/gameevents/custom_values.h"

namespace {

int listenerCalls = 0;
void CountUpdate() {
    ++listenerCalls;
}

void PrepareStore() {
    CustomValues::ResetState();
    CustomValues::valueUpdatedEvent().AddListener(&CountUpdate);  // one conditional sender listening
    CustomValues::SetCustomValue("Mission.Intro", 1);
    CustomValues::SetCustomValue("Door.Opened", 0);
    CustomValues::SetCustomValue("Coins.Found", 0);
    for (int i = 0; i < 60; ++i) CustomValues::SetCustomValue("Story.Flag" + std::to_string(i), i);
}

void BM_ParseAssignment(benchmark::State& state) {
    PrepareStore();
    for (auto _ : state) CustomValues::ParseAssignment("Coins.Found += 3");
    benchmark::DoNotOptimize(CustomValues::GetCustomValue("Coins.Found"));
}
BENCHMARK(BM_ParseAssignment);

void BM_AddToCustomValue(benchmark::State& state) {
    PrepareStore();
    for (auto _ : state) CustomValues::AddToCustomValue("Coins.Found", 3);
    benchmark::DoNotOptimize(CustomValues::GetCustomValue("Coins.Found"));
}
BENCHMARK(BM_AddToCustomValue);

void BM_ParseConditionalThreeClauses(benchmark::State& state) {
    PrepareStore();
    for (auto _ : state) {
        bool met =
            CustomValues::ParseConditional("Mission.Intro >= 1 && Door.Opened == 0 && Coins.Found < 100");
        benchmark::DoNotOptimize(met);
    }
}
BENCHMARK(BM_ParseConditionalThreeClauses);

// Baseline: the three comparisons on a plain hash map with the names already split out.
void BM_BaselineThreeLookups(benchmark::State& state) {
    std::unordered_map<std::string, int32_t> store{
        {"Mission.Intro", 1}, {"Door.Opened", 0}, {"Coins.Found", 0}};
    for (int i = 0; i < 60; ++i) store["Story.Flag" + std::to_string(i)] = i;
    const std::string a = "Mission.Intro", b = "Door.Opened", c = "Coins.Found";
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.data());
        bool met = store[a] >= 1 && store[b] == 0 && store[c] < 100;
        benchmark::DoNotOptimize(met);
    }
}
BENCHMARK(BM_BaselineThreeLookups);

// Baseline: one lookup and add on a plain hash map.
void BM_BaselineOneLookupAndAdd(benchmark::State& state) {
    std::unordered_map<std::string, int32_t> store{{"Coins.Found", 0}};
    const std::string name = "Coins.Found";
    for (auto _ : state) {
        benchmark::DoNotOptimize(name.data());
        store[name] += 3;
    }
    benchmark::DoNotOptimize(store[name]);
}
BENCHMARK(BM_BaselineOneLookupAndAdd);

}  // namespace

BENCHMARK_MAIN();
