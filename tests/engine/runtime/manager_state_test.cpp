#include "engine/runtime/manager_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/secure_event.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::SecureEvent;

// The shape of a real manager's state: plain values, a container, a handle-like text and a typed
// event (neither copyable nor assignable).
struct CounterState {
    int count = 7;
    std::string label = "fresh";
    std::vector<int> history{1, 2};
    SecureEvent<int> changed;
};

// Records what a reset tears down, in order: the struct's own destructor must run before its
// members go, so that it can unhook what they hold.
std::vector<std::string>* g_teardown = nullptr;
struct Member {
    ~Member() {
        if (g_teardown) g_teardown->push_back("member");
    }
};
struct TeardownState {
    Member member;
    bool armed = false;
    ~TeardownState() {
        if (g_teardown && armed) g_teardown->push_back("state");
    }
};

// A static owner that reaches the state from its destructor at program exit. It is built before the
// state below, so it is destroyed after the point where an ordinary static state would already be
// gone; the sanitizer build reports the use after free if the state were ever destroyed.
struct ExitOwner {
    ~ExitOwner();
};
const ExitOwner kExitOwner;

engine::ManagerState<CounterState> counters;
engine::ManagerState<TeardownState> teardown;

ExitOwner::~ExitOwner() {
    counters->history.push_back(counters->count);
    counters->changed.RemoveAllListeners();
}

int g_heard = 0;
void Hear(int value) {
    g_heard += value;
}

class ManagerStateTest : public veyran::testing::RuntimeTest {
protected:
    void FreshRuntime() {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
    }
};

TEST_F(ManagerStateTest, EveryFreshRuntimeRestoresTheDefaultsInPlace) {
    const CounterState* address = &*counters;
    for (int round = 0; round < 2; ++round) {
        counters->count = 40 + round;
        counters->label = "changed";
        counters->history.assign(5, round);
        FreshRuntime();
        EXPECT_EQ(counters->count, 7) << "round " << round;
        EXPECT_EQ(counters->label, "fresh");
        EXPECT_EQ(counters->history, (std::vector<int>{1, 2}));
        EXPECT_EQ(&*counters, address) << "references handed out must stay valid";
    }
}

TEST_F(ManagerStateTest, ATypedEventMemberLosesItsListeners) {
    counters->changed.AddListener(&Hear);
    g_heard = 0;
    counters->changed.Invoke(3);
    ASSERT_EQ(g_heard, 3);

    FreshRuntime();
    counters->changed.Invoke(5);
    EXPECT_EQ(g_heard, 3) << "a listener of the previous runtime heard the new one";
    EXPECT_FALSE(counters->changed.HasListener(&Hear));

    counters->changed.AddListener(&Hear);  // the fresh event works as a new one
    counters->changed.Invoke(4);
    EXPECT_EQ(g_heard, 7);
}

TEST_F(ManagerStateTest, EndingARuntimeKeepsTheStateReadableAndUnchanged) {
    counters->count = 12;
    counters->changed.AddListener(&Hear);
    runtime.reset();  // static owners may reach the state after their runtime is gone
    EXPECT_EQ(counters->count, 12);
    counters->history.push_back(3);
    EXPECT_TRUE(counters->changed.HasListener(&Hear));
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(counters->count, 7);
}

TEST_F(ManagerStateTest, AResetRunsTheStatesDestructorBeforeItsMembersGo) {
    std::vector<std::string> calls;
    g_teardown = &calls;
    teardown->armed = true;
    FreshRuntime();
    g_teardown = nullptr;
    EXPECT_EQ(calls, (std::vector<std::string>{"state", "member"}));
    EXPECT_FALSE(teardown->armed);
}

}  // namespace
