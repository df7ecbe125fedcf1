// Right-to-left text turned round, beside a plain byte reversal of the same bytes (copied, as the
// real call returns a new string), so the ratio shows what keeping tags and placeholders costs.
// The stray inputs are the worst case: a ">" or "}" with nothing to open it before it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/localisation/lingva_data.h"

namespace {

// `size` bytes: `unit` repeated, then the unit's last byte replaced by `last` (a "<" at the very
// end keeps the text off the tagless fast path without opening any of the ">" before it).
std::string Repeat(const std::string& unit, char last, int64_t size) {
    std::string text;
    text.reserve(static_cast<size_t>(size) + unit.size());
    while (static_cast<int64_t>(text.size()) < size) text += unit;
    text.resize(static_cast<size_t>(size));
    text.back() = last;
    return text;
}

struct Input {
    std::string unit;
    char last;
};
const Input kStrayBraces{"ab}", 'c'};
const Input kStrayAngles{"ab>", '<'};
const Input kTagged{"\xD8\xA8\xD9\x8A <b>\xD8\xAA</b> {0} ", ' '};

void ReverseText(benchmark::State& state, const Input& input) {
    const std::string text = Repeat(input.unit, input.last, state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Corvo::Lingva::LingvaData::ReverseText(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BaselineReverse(benchmark::State& state, const Input& input) {
    const std::string text = Repeat(input.unit, input.last, state.range(0));
    for (auto _ : state) {
        std::string copy = text;
        std::reverse(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr int64_t k300KB = 300 << 10;

BENCHMARK_CAPTURE(ReverseText, StrayBraces, kStrayBraces)->Arg(k300KB)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BaselineReverse, StrayBraces, kStrayBraces)->Arg(k300KB)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReverseText, StrayAngles, kStrayAngles)->Arg(k300KB)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BaselineReverse, StrayAngles, kStrayAngles)->Arg(k300KB)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReverseText, Tagged, kTagged)->Arg(k300KB)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BaselineReverse, Tagged, kTagged)->Arg(k300KB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
