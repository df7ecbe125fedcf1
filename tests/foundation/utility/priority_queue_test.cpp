/*
 * Checks a fixed-capacity priority queue that hands out its greatest item first, as judged by the
 * items' own CompareTo. The queue holds pointers to items owned by the tests and keeps each item's
 * slot number in the item, which Contains then uses to look it up. A rank changed while the item
 * is queued therefore has to be announced through UpdateElement. Misuse is reported in the log and
 * leaves the contents as they were, so those tests check both the message and what remains.
 */
#include "foundation/utility/priority_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::IQueueable;
using Corvo::Common::Utility::PriorityQueue;
using engine::LogLevel;
using ::testing::ElementsAre;

// Ranks by priority, and among equals the earlier arrival first.
class Job : public IQueueable {
public:
    Job(std::string name, int priority, int arrival = 0)
        : name(std::move(name)), priority(priority), arrival(arrival) {}

    // A positive result means that this job leaves first. With equal priorities and arrivals 2 and
    // 5, the earlier job gets 5 - 2 = 3 and wins.
    int CompareTo(const IQueueable& other) const override {
        if (priority != other.Priority()) return priority < other.Priority() ? -1 : 1;
        return other.InsertionIndex() - arrival;
    }
    int Priority() const override { return priority; }
    int QueueIndex() const override { return queueIndex; }
    void SetQueueIndex(int index) override { queueIndex = index; }
    int InsertionIndex() const override { return arrival; }
    void SetInsertionIndex(int index) override { arrival = index; }

    std::string name;
    int priority;
    int arrival;
    // A job that has not been queued names no slot, so code using this value as an index has to
    // check it first.
    int queueIndex = -1;
};

class PriorityQueueTest : public veyran::testing::RuntimeTest {
protected:
    // Every held job sits in the slot it names.
    static void ExpectEveryHeldJobInItsSlot(const PriorityQueue<Job>& queue, const std::vector<Job*>& held) {
        // Contains goes by the slot number stored in the job, so a pass shows that this number was
        // kept right while items moved.
        for (const Job* job : held) EXPECT_TRUE(queue.Contains(job)) << job->name;
    }
    // Empties the queue, so checks on held items have to come before it.
    static std::vector<std::string> Drain(PriorityQueue<Job>& queue) {
        std::vector<std::string> names;
        while (queue.Count() > 0) names.push_back(queue.Dequeue()->name);
        return names;
    }
};

TEST_F(PriorityQueueTest, TheGreatestLeavesFirstAndEveryItemKnowsItsSlot) {
    PriorityQueue<Job> queue(3);
    Job three("three", 3), one("one", 1), two("two", 2);
    // The middle item goes in last, so once three has left, the queue has to reorder one and two
    // rather than hand them out as they came.
    queue.Enqueue(&three);
    queue.Enqueue(&one);
    queue.Enqueue(&two);
    ExpectEveryHeldJobInItsSlot(queue, {&three, &one, &two});

    EXPECT_EQ(queue.Dequeue(), &three);
    ExpectEveryHeldJobInItsSlot(queue, {&one, &two});
    EXPECT_EQ(queue.Dequeue(), &two);
    ExpectEveryHeldJobInItsSlot(queue, {&one});
    EXPECT_EQ(queue.Dequeue(), &one);
    EXPECT_EQ(queue.Count(), 0);
}

// Many jobs, many equal: the order is a stable sort by priority, highest first, when the items
// break ties by arrival; refilling after a partial drain keeps it.
TEST_F(PriorityQueueTest, TiesAreBrokenOnlyByTheItemsOwnComparison) {
    std::vector<std::unique_ptr<Job>> jobs;
    // The priorities repeat as 0, 2, 4, 1, 3, so the 40 jobs hold eight of each and ties are
    // plentiful.
    for (int n = 0; n < 40; ++n)
        jobs.push_back(std::make_unique<Job>("job" + std::to_string(n), (n * 7) % 5, n));
    PriorityQueue<Job> queue(40);
    for (int n = 0; n < 20; ++n) queue.Enqueue(jobs[n].get());
    // The first 20 jobs hold four of priority 4, so these five removals take those and then the
    // earliest job of priority 3.
    for (int n = 0; n < 5; ++n) queue.Dequeue();
    for (int n = 20; n < 40; ++n) queue.Enqueue(jobs[n].get());

    std::vector<Job*> expected;
    for (auto& job : jobs) expected.push_back(job.get());
    // Repeats the same steps on a plain vector: sort the first 20, drop the five that left, then
    // sort the rest together with the newcomers.
    std::stable_sort(expected.begin(), expected.begin() + 20,
                     [](Job* a, Job* b) { return a->priority > b->priority; });
    expected.erase(expected.begin(), expected.begin() + 5);
    // The vector is no longer in arrival order after the first sort, so this one has to compare
    // arrivals itself instead of relying on stability.
    std::stable_sort(expected.begin(), expected.end(), [](Job* a, Job* b) {
        return a->priority != b->priority ? a->priority > b->priority : a->arrival < b->arrival;
    });
    std::vector<std::string> names;
    for (Job* job : expected) names.push_back(job->name);
    EXPECT_EQ(Drain(queue), names);
}

TEST_F(PriorityQueueTest, AGreaterItemPassesEqualOnes) {
    PriorityQueue<Job> queue(3);
    // a and b tie completely, with equal priority and arrival, so only the item that truly ranks
    // higher is checked.
    Job a("a", 1), b("b", 1), top("top", 2);
    queue.Enqueue(&a);
    queue.Enqueue(&b);
    queue.Enqueue(&top);
    EXPECT_EQ(queue.Dequeue(), &top);
}

TEST_F(PriorityQueueTest, AnItemWhoseRankGrewMovesForward) {
    PriorityQueue<Job> queue(4);
    Job low("low", 1), mid("mid", 2), high("high", 3), other("other", 0);
    for (Job* job : {&high, &mid, &low, &other}) queue.Enqueue(job);

    low.priority = 5;
    // Writing the priority does not move the job by itself; this call makes the queue compare it
    // again.
    queue.UpdateElement(&low);
    ExpectEveryHeldJobInItsSlot(queue, {&low, &mid, &high, &other});
    EXPECT_EQ(queue.Dequeue(), &low);

    // A second update, past one item only.
    other.priority = 2;
    other.arrival = -1;  // arrived before mid
    queue.UpdateElement(&other);
    // Other ties with mid at priority 2, and 0 - (-1) = 1 ranks it before mid, while high with
    // priority 3 stays in front.
    EXPECT_THAT(Drain(queue), ElementsAre("high", "other", "mid"));
}

TEST_F(PriorityQueueTest, ContainsOnlyWhatItHolds) {
    PriorityQueue<Job> queue(2);
    Job held("held", 1), stranger("stranger", 1);
    queue.Enqueue(&held);
    // Copies a valid slot number into a job that was not queued, so the number alone may not count
    // as proof.
    stranger.SetQueueIndex(held.QueueIndex());

    EXPECT_TRUE(queue.Contains(&held));
    EXPECT_FALSE(queue.Contains(&stranger));  // its slot holds another item

    // The slot still holds the item after it left, but the queue no longer does.
    queue.Dequeue();
    EXPECT_FALSE(queue.Contains(&held));
    EXPECT_FALSE(queue.Contains(nullptr));
}

struct NamedJob : Job {
    using Job::Job;
    // Compares names only, so two jobs with different priorities can be equal. Job has no such
    // operator, which is why the strangers above do not match.
    friend bool operator==(const NamedJob& a, const NamedJob& b) { return a.name == b.name; }
};

TEST_F(PriorityQueueTest, ContainsAnItemEqualToTheOneInItsSlot) {
    PriorityQueue<NamedJob> queue(2);
    NamedJob held("same", 1), twin("same", 4), other("other", 1);
    queue.Enqueue(&held);
    // Neither twin nor other is queued; both point at slot 0, where held sits, so the answer rests
    // on equality alone.
    twin.SetQueueIndex(0);
    other.SetQueueIndex(0);
    EXPECT_TRUE(queue.Contains(&twin));
    EXPECT_FALSE(queue.Contains(&other));
}

TEST_F(PriorityQueueTest, MisuseIsLoggedAndChangesNothing) {
    PriorityQueue<Job> queue(2);
    Job a("a", 1), b("b", 2), c("c", 3);
    queue.Enqueue(&a);
    queue.Enqueue(&b);

    // The queue does not grow: the third item is turned away, even though it ranks above both
    // items held.
    queue.Enqueue(&c);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "PriorityQueue: Enqueue on a full queue (it holds its capacity of 2)"));
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_FALSE(queue.Contains(&c));

    // This job still carries the slot number -1, which must be refused before it serves as an
    // index.
    queue.UpdateElement(&c);
    queue.Enqueue(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UpdateElement was given an item the queue does not hold"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Enqueue was given no item"));

    // Both original items come out in the right order, so the refused calls disturbed nothing.
    EXPECT_THAT(Drain(queue), ElementsAre("b", "a"));
    // An empty queue gives null rather than throwing, so callers have to check the result.
    EXPECT_EQ(queue.Dequeue(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "PriorityQueue: Dequeue on an empty queue; nothing was taken."));

    // Room again once drained.
    queue.Enqueue(&c);
    EXPECT_EQ(queue.Dequeue(), &c);
}

TEST_F(PriorityQueueTest, AnItemHeldAlreadyIsRefusedAndLeavesOnce) {
    PriorityQueue<Job> queue(4);
    Job low("low", 1), high("high", 5);
    queue.Enqueue(&low);
    queue.Enqueue(&high);

    // A second entry for the same job would leave two slots sharing the one slot number that the
    // job can store.
    queue.Enqueue(&low);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "PriorityQueue: Enqueue was given an item the queue holds already"));
    EXPECT_EQ(queue.Count(), 2);
    ExpectEveryHeldJobInItsSlot(queue, {&low, &high});
    // Low comes out once; a double entry would add a second one at the end.
    EXPECT_THAT(Drain(queue), ElementsAre("high", "low"));

    // Once it has left, the same item may come back.
    queue.Enqueue(&low);
    EXPECT_EQ(queue.Dequeue(), &low);
}

TEST_F(PriorityQueueTest, ACapacityBelowZeroGivesNoRoom) {
    PriorityQueue<Job> queue(-3);
    Job a("a", 1);
    // The queue behaves as if its capacity were zero, so the item is refused and the count stays
    // at 0.
    queue.Enqueue(&a);
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PriorityQueue: a capacity of -3 items is no size"));
}

// An item that ranks above itself must not keep the queue busy at the root.
struct Vain : Job {
    using Job::Job;
    // Claims to rank higher when compared with itself. A loop that moves an item down while
    // something ranks above it would go on forever if it compared the item with its own slot.
    int CompareTo(const IQueueable& other) const override {
        return &other == this ? 1 : Job::CompareTo(other);
    }
};

TEST_F(PriorityQueueTest, AnItemThatRanksAboveItselfStillSettles) {
    PriorityQueue<Vain> queue(2);
    Vain first("first", 1), second("second", 2);
    queue.Enqueue(&first);
    queue.Enqueue(&second);
    // The removal leaves first alone at the root, where a comparison with itself could come up;
    // reaching the next line shows that the queue settled.
    EXPECT_EQ(queue.Dequeue(), &second);
    EXPECT_EQ(queue.Dequeue(), &first);
}

}  // namespace
