// Raising a typed event, against the bare loop it boils down to and against boost::signals2.
//
//   BM_Floor*:     a vector of plain callables (function pointers, or object and member pointer)
//                  called in a loop: the least any multicast can cost.
//   BM_SecureEvent*: SecureEvent<int>::Invoke with the same listeners on the same noinline targets;
//                  member listeners sit on live engine components, so every call checks its owner.
//   BM_FloorBound, BM_SecureEventBound: the member function named at compile time, as direct calls
//                  and as AddListener<&Target::OnValue>(target).
//   BM_Signals2*:  boost::signals2::signal<void(int)> with the same listeners.
// Each runs with 1, 10 and 100 listeners; items processed are listener calls.
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <memory>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"

namespace {

using Corvo::Common::Utility::SecureEvent;

int64_t g_sum = 0;

__attribute__((noinline)) void FreeTarget(int value) {
    g_sum += value;
    benchmark::ClobberMemory();
}

class Target : public engine::Component {
public:
    __attribute__((noinline)) void OnValue(int value) {
        sum_ += value;
        benchmark::ClobberMemory();
    }

private:
    int64_t sum_ = 0;
};

// One live runtime with `count` target components, each on its own scene object.
struct Scene {
    explicit Scene(int count) {
        for (int i = 0; i < count; ++i)
            targets.push_back(runtime->world().CreateGameObject("target")->AddComponent<Target>());
    }
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    std::vector<Target*> targets;
};

void Finish(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- free functions ---------------------------------------------------------------------------

void BM_FloorFree(benchmark::State& state) {
    std::vector<void (*)(int)> calls(static_cast<size_t>(state.range(0)), &FreeTarget);
    benchmark::DoNotOptimize(calls.data());
    for (auto _ : state) {
        for (auto* call : calls) call(1);
    }
    Finish(state);
}

void BM_SecureEventFree(benchmark::State& state) {
    SecureEvent<int> event;
    for (int i = 0; i < state.range(0); ++i) event.AddListener(&FreeTarget, false);
    event.Invoke(1);
    for (auto _ : state) event.Invoke(1);
    Finish(state);
}

void BM_Signals2Free(benchmark::State& state) {
    boost::signals2::signal<void(int)> signal;
    for (int i = 0; i < state.range(0); ++i) signal.connect(&FreeTarget);
    for (auto _ : state) signal(1);
    Finish(state);
}

// ---- member functions on engine components ----------------------------------------------------

void BM_FloorMember(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    struct Call {
        Target* object;
        void (Target::*method)(int);
    };
    std::vector<Call> calls;
    for (Target* target : scene.targets) calls.push_back({target, &Target::OnValue});
    benchmark::DoNotOptimize(calls.data());
    for (auto _ : state) {
        for (const Call& call : calls) (call.object->*call.method)(1);
    }
    Finish(state);
}

void BM_FloorBound(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<Target*> targets = scene.targets;
    benchmark::DoNotOptimize(targets.data());
    for (auto _ : state) {
        for (Target* target : targets) target->OnValue(1);
    }
    Finish(state);
}

void BM_SecureEventBound(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    SecureEvent<int> event;
    for (Target* target : scene.targets) event.AddListener<&Target::OnValue>(target);
    event.Invoke(1);
    for (auto _ : state) event.Invoke(1);
    Finish(state);
}

void BM_SecureEventMember(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    SecureEvent<int> event;
    for (Target* target : scene.targets) event.AddListener(target, &Target::OnValue);
    event.Invoke(1);
    for (auto _ : state) event.Invoke(1);
    Finish(state);
}

void BM_Signals2Member(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    boost::signals2::signal<void(int)> signal;
    for (Target* target : scene.targets) signal.connect([target](int v) { target->OnValue(v); });
    for (auto _ : state) signal(1);
    Finish(state);
}

}  // namespace

BENCHMARK(BM_FloorFree)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_SecureEventFree)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Signals2Free)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_FloorMember)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_SecureEventMember)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_FloorBound)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_SecureEventBound)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Signals2Member)->Arg(1)->Arg(10)->Arg(100);

BENCHMARK_MAIN();
