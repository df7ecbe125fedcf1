// The fixed-capacity heap whose items keep their own slot, beside std::priority_queue given the
// same items, the same comparison and the same pushes and pops: fill with N items in a shuffled
// order, then drain. The heap pays for writing every item's slot as it moves.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <random>
#include <vector>

#include "foundation/utility/priority_queue.h"

namespace {

using Corvo::Common::Utility::IQueueable;
using Corvo::Common::Utility::PriorityQueue;

// One item type serves both queues, so they pay the same virtual calls to compare. Only the heap
// stores a slot in it.
class Item final : public IQueueable {
public:
    explicit Item(int priority) : priority_(priority) {}
    int CompareTo(const IQueueable& other) const override {
        const int theirs = other.Priority();
        // Compared rather than subtracted, so no pair of priorities can overflow: 3 against 7
        // gives -1, equal ones give 0.
        return priority_ < theirs ? -1 : (priority_ > theirs ? 1 : 0);
    }
    int Priority() const override { return priority_; }
    int QueueIndex() const override { return queueIndex_; }
    void SetQueueIndex(int index) override { queueIndex_ = index; }
    // Constant, with a setter that drops its value: equal priorities compare as ties, and nothing
    // here settles their order.
    int InsertionIndex() const override { return 0; }
    void SetInsertionIndex(int) override {}

private:
    int priority_;
    int queueIndex_ = 0;
};

std::vector<Item> MakeItems(int64_t count) {
    // The fixed seed gives both benchmarks the same items for the same count.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> priority(0, 1 << 20);
    std::vector<Item> items;
    items.reserve(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) items.emplace_back(priority(random));
    return items;
}

void HeapQueue(benchmark::State& state) {
    std::vector<Item> items = MakeItems(state.range(0));
    // Capacity for exactly one fill. Each iteration drains the queue, so the next fill fits again.
    // The queue holds pointers into items, which must not be resized meanwhile.
    PriorityQueue<Item> queue(static_cast<int>(items.size()));
    for (auto _ : state) {
        for (Item& item : items) queue.Enqueue(&item);
        while (queue.Count() > 0) benchmark::DoNotOptimize(queue.Dequeue());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BaselineStdPriorityQueue(benchmark::State& state) {
    std::vector<Item> items = MakeItems(state.range(0));
    const auto less = [](const Item* a, const Item* b) { return a->CompareTo(*b) < 0; };
    // std::priority_queue has no reserve of its own, so it is handed a vector that already has the
    // room; no push then reallocates.
    std::vector<Item*> storage;
    storage.reserve(items.size());
    std::priority_queue<Item*, std::vector<Item*>, decltype(less)> queue(less, std::move(storage));
    for (auto _ : state) {
        for (Item& item : items) queue.push(&item);
        while (!queue.empty()) {
            // pop returns nothing, so the top is read first, to match Dequeue.
            benchmark::DoNotOptimize(queue.top());
            queue.pop();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(HeapQueue)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselineStdPriorityQueue)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
