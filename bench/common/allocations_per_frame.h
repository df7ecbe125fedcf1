#pragma once

// The frame benches' timed loop with its heap allocations counted: the "allocs_per_frame" counter
// is what one call of `frame` allocates on average.
#include <benchmark/benchmark.h>

#include "support/allocation_counter.h"

namespace veyran::bench {

template <class Frame>
void TimeFramesCountingAllocations(benchmark::State& state, Frame&& frame) {
    long allocations = 0;
    {
        const veyran::testing::AllocationCounter counter;
        for (auto _ : state) frame();
        allocations = counter.count();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

}  // namespace veyran::bench
