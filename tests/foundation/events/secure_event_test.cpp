/*
 * Subscribes listeners of several forms to a SecureEvent, raises it and compares what was called,
 * and in which order, with an expected list. Nearly all listeners write to one shared log, so a
 * single comparison shows missing, extra and misplaced calls at once. A parameterised suite puts
 * each form of listener through the same checks of identity and duplicates. The single tests then
 * cover owners that are destroyed, changes made while the event is being raised, payload types and
 * memory allocation. Engine components serve as owners whose end the event must notice, plain
 * structs as owners that simply outlive the calls.
 */
#include "foundation/events/secure_event.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/allocation_counter.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::Listener;
using Corvo::Common::Utility::SecureEvent;
using veyran::testing::RuntimeTest;

// Global because free functions and closures without captures have no object through which to
// reach a log. SetUp empties it, so a test sees its own calls alone.
std::vector<std::string> g_calls;  // "who:value", in call order

void Record(const std::string& who, int value) {
    g_calls.push_back(who + ":" + std::to_string(value));
}
// Has no owner to take a name from, so it logs the fixed word that Who() returns for this kind.
void FreeOnValue(int value) {
    Record("free", value);
}

// An owner that the engine can destroy while it is still subscribed. It logs under its own name,
// so a test must name it before the event is raised.
class ListeningComponent : public engine::Component {
public:
    void OnValue(int value) { Record(name(), value); }
};

// An owner outside the engine. The tests keep it alive for as long as they raise the event.
struct PlainListener {
    std::string who;
    void OnValue(int value) { Record(who, value); }
};

// A derived fixture that overrides SetUp must call this one, or the log would carry over from the
// test before.
class SecureEventTest : public RuntimeTest {
protected:
    void SetUp() override { g_calls.clear(); }

    // Puts each component on a new game object of its own, so destroying one leaves the others
    // alone. The name set here is the "who" part of its log entries.
    ListeningComponent* MakeComponent(const std::string& name) {
        auto* component = world().CreateGameObject(name)->AddComponent<ListeningComponent>();
        component->SetName(name);
        return component;
    }

    SecureEvent<int> event;
};

using Calls = std::vector<std::string>;

// ---- identity and the duplicate guard, for every way of building a listener ------------------

enum class Kind {
    ComponentMember,
    PlainMember,
    BoundComponentMember,  // the member function named at compile time
    BoundPlainMember,
    FreeFunction,
    Closure,
    ClosureOnComponent
};

// GoogleTest finds this by argument-dependent lookup and prints the words for the parameter of a
// failed test. A new Kind needs a case here and in Same(), and an entry in the instantiation list.
void PrintTo(Kind kind, std::ostream* os) {
    switch (kind) {
        case Kind::ComponentMember:
            *os << "member of a component";
            return;
        case Kind::PlainMember:
            *os << "member of a plain object";
            return;
        case Kind::BoundComponentMember:
            *os << "member of a component, named at compile time";
            return;
        case Kind::BoundPlainMember:
            *os << "member of a plain object, named at compile time";
            return;
        case Kind::FreeFunction:
            *os << "free function";
            return;
        case Kind::Closure:
            *os << "closure";
            return;
        case Kind::ClosureOnComponent:
            *os << "closure owned by a component";
            return;
    }
}

// The base is already a test fixture, so the parameter comes in through WithParamInterface instead
// of TestWithParam, which would bring in a second Test base.
class ListenerKindTest : public SecureEventTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        SecureEventTest::SetUp();
        component = MakeComponent("x");
        // Built once per test, so that Same() hands out copies of one closure object, which count
        // as the same listener.
        closure = Listener<int>([](int v) { Record("x", v); });
        // Needs the component made above; built any earlier, it would get a null owner.
        ownedClosure = Listener<int>(component, [](int v) { Record("x", v); });
    }

    // Members and free functions are rebuilt on every call: the same operation on the same owner must
    // be the same listener. A closure is the same listener only through copies of one built object.
    Listener<int> Same() {
        switch (GetParam()) {
            case Kind::ComponentMember:
                return Listener<int>(component, &ListeningComponent::OnValue);
            case Kind::PlainMember:
                return Listener<int>(&plain, &PlainListener::OnValue);
            case Kind::BoundComponentMember:
                return Listener<int>::Bind<&ListeningComponent::OnValue>(component);
            case Kind::BoundPlainMember:
                return Listener<int>::Bind<&PlainListener::OnValue>(&plain);
            case Kind::FreeFunction:
                return Listener<int>(&FreeOnValue);
            case Kind::Closure:
                return closure;
            case Kind::ClosureOnComponent:
                return ownedClosure;
        }
        // No enumerator gets here; the line gives the function a return value on the path after
        // the switch.
        return closure;
    }
    // The component, the plain object and both closures all log as "x", so the free function is
    // the one exception.
    std::string Who() const { return GetParam() == Kind::FreeFunction ? "free" : "x"; }

    ListeningComponent* component = nullptr;
    PlainListener plain{"x"};
    Listener<int> closure;
    Listener<int> ownedClosure;
};

// Same() runs three times here, so for members and free functions the guard and HasListener must
// compare what a listener does and for whom, not which object was passed in.
TEST_P(ListenerKindTest, AddingTheSameListenerTwiceRegistersItOnce) {
    event.AddListener(Same());
    event.AddListener(Same());
    event.Invoke(1);
    EXPECT_EQ(g_calls, Calls{Who() + ":1"});
    EXPECT_TRUE(event.HasListener(Same()));
}

// Passing false switches the duplicate guard off, so Invoke(1) logs two entries. One
// RemoveListener must take both registrations: the size is still 2 after Invoke(2), where a
// leftover would make it 3.
TEST_P(ListenerKindTest, DuplicatesAllowedCallItTwiceAndOneRemoveTakesBoth) {
    event.AddListener(Same(), false);
    event.AddListener(Same(), false);
    event.Invoke(1);
    EXPECT_EQ(g_calls, (Calls{Who() + ":1", Who() + ":1"}));

    event.RemoveListener(Same());
    EXPECT_FALSE(event.HasListener(Same()));
    event.Invoke(2);
    EXPECT_EQ(g_calls.size(), 2u);
}

// The parentheses matter: += groups from the right, so without them the second listener would be
// applied to the first instead of to the event. The chain works because the operators return the
// event.
TEST_P(ListenerKindTest, OperatorsSubscribeAndUnsubscribe) {
    (event += Same()) += Same();
    event.Invoke(1);
    (event -= Same()) -= Same();  // removing an unknown listener is a no-op
    event.Invoke(2);
    EXPECT_EQ(g_calls, Calls{Who() + ":1"});
}

// Adds again after the event has been raised, when the guard must still know the listener. Values
// 0, 1, 2 and 9 give four entries; a second registration would make it five.
TEST_P(ListenerKindTest, ListenerStaysKnownAcrossInvokesUntilRemoved) {
    event.AddListener(Same());
    for (int i = 0; i < 3; ++i) event.Invoke(i);
    event.AddListener(Same());
    event.Invoke(9);
    EXPECT_EQ(g_calls.back(), Who() + ":9");
    EXPECT_EQ(g_calls.size(), 4u);
    EXPECT_TRUE(event.HasListener(Same()));
}

// Four test bodies times seven kinds makes 28 tests.
INSTANTIATE_TEST_SUITE_P(AllKinds, ListenerKindTest,
                         ::testing::Values(Kind::ComponentMember, Kind::PlainMember,
                                           Kind::BoundComponentMember, Kind::BoundPlainMember,
                                           Kind::FreeFunction, Kind::Closure, Kind::ClosureOnComponent));

// Either form may add, find or remove what the other added; the owner's destruction ends both.
TEST_F(SecureEventTest, MemberNamedAtCompileTimeIsTheSameListenerAsTheRunTimeForm) {
    ListeningComponent* a = MakeComponent("a");
    ListeningComponent* b = MakeComponent("b");
    // Owner a is added by the compile-time form first and b by the run-time form first, so the
    // guard is tried in both directions.
    event.AddListener<&ListeningComponent::OnValue>(a);
    event.AddListener(a, &ListeningComponent::OnValue);
    event.AddListener(b, &ListeningComponent::OnValue);
    event.AddListener<&ListeningComponent::OnValue>(b);
    EXPECT_TRUE(event.HasListener(a, &ListeningComponent::OnValue));
    event.Invoke(1);
    EXPECT_EQ(g_calls, (Calls{"a:1", "b:1"}));

    // The removals differ in form too: a goes by the run-time form, b by a listener made with
    // Bind.
    event.RemoveListener(a, &ListeningComponent::OnValue);
    event.RemoveListener(Listener<int>::Bind<&ListeningComponent::OnValue>(b));
    event.Invoke(2);
    EXPECT_EQ(g_calls.size(), 2u);

    event.AddListener<&ListeningComponent::OnValue>(a, false);
    event.AddListener<&ListeningComponent::OnValue>(a, false);
    // Two registrations are open at this point and must both fall silent. No frame is stepped
    // before the last check, which still passes the pointer to the destroyed component.
    engine::DestroyImmediate(a);
    event.Invoke(3);
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_FALSE(event.HasListener(a, &ListeningComponent::OnValue));
}

// Components and plain objects alternate, and q is added before p although p was created first.
// The log matches only if calls follow the order of adding, without grouping by type of owner.
TEST_F(SecureEventTest, OneOperationOnTwoOwnersIsTwoListenersCalledInOrderAdded) {
    ListeningComponent* b = MakeComponent("b");
    ListeningComponent* a = MakeComponent("a");
    PlainListener p{"p"};
    PlainListener q{"q"};
    event.AddListener(b, &ListeningComponent::OnValue);
    event.AddListener(&q, &PlainListener::OnValue);
    event.AddListener(a, &ListeningComponent::OnValue);
    event.AddListener(&p, &PlainListener::OnValue);
    event.Invoke(5);
    EXPECT_EQ(g_calls, (Calls{"b:5", "q:5", "a:5", "p:5"}));
}

// Adds nothing of its own; it gives an owner whose type differs from the class that declares
// OnValue.
class DerivedListening : public ListeningComponent {};

TEST_F(SecureEventTest, SameOperationReachedThroughADerivedOwnerIsTheSameListener) {
    auto* derived = world().CreateGameObject("d")->AddComponent<DerivedListening>();
    derived->SetName("d");
    // The two calls pass the same object as different pointer types. If the static type were part
    // of the identity, the log would hold "d:1" twice.
    event.AddListener(derived, &ListeningComponent::OnValue);
    event.AddListener(static_cast<ListeningComponent*>(derived), &ListeningComponent::OnValue);
    event.Invoke(1);
    EXPECT_EQ(g_calls, Calls{"d:1"});
}

TEST_F(SecureEventTest, EachClosureBuiltIsANewListener) {
    // Each call runs the same lambda expression, so the results share type and code and differ
    // only in being built separately.
    auto build = [] { return Listener<int>([](int v) { Record("c", v); }); };
    Listener<int> first = build();
    event.AddListener(first);
    event.AddListener(build());
    event.RemoveListener(build());  // a fresh closure was never added
    event.Invoke(1);
    EXPECT_EQ(g_calls, (Calls{"c:1", "c:1"}));

    // Removing the first leaves the other one subscribed, so Invoke(2) adds one entry to the two
    // already there.
    event.RemoveListener(first);
    EXPECT_FALSE(event.HasListener(first));
    event.Invoke(2);
    EXPECT_EQ(g_calls.size(), 3u);
}

// ---- destroyed owners ------------------------------------------------------------------------

TEST_F(SecureEventTest, InvokeSkipsListenersOfDestroyedOwnersAndForgetsThem) {
    ListeningComponent* a = MakeComponent("a");
    ListeningComponent* b = MakeComponent("b");
    ListeningComponent* c = MakeComponent("c");
    // The listeners of b are built while it is alive and kept, so the later checks need not build
    // one from a destroyed owner.
    Listener<int> ofB(b, &ListeningComponent::OnValue);
    Listener<int> closureOfB(b, [](int v) { Record("closure of b", v); });
    event.AddListener(a, &ListeningComponent::OnValue);
    // With the guard off, b holds three registrations between a and c: the member twice and the
    // closure once. All must be skipped without disturbing the order of the neighbours.
    event.AddListener(ofB, false);
    event.AddListener(ofB, false);
    event.AddListener(closureOfB);
    event.AddListener(c, &ListeningComponent::OnValue);

    engine::DestroyImmediate(b);
    event.Invoke(1);
    EXPECT_EQ(g_calls, (Calls{"a:1", "c:1"}));
    EXPECT_FALSE(event.HasListener(ofB));
    EXPECT_FALSE(event.HasListener(closureOfB));

    event.AddListener(ofB);  // a destroyed owner cannot come back
    event.Invoke(2);
    EXPECT_EQ(g_calls, (Calls{"a:1", "c:1", "a:2", "c:2"}));
}

// Owners that subscribe and are destroyed again and again, while the event is never raised (a menu
// opened and closed all session, listening for the return to the main menu), leave no trail.
TEST_F(SecureEventTest, ListenersOfDestroyedOwnersDoNotPileUpOnAnEventNeverRaised) {
    ListeningComponent* stays = MakeComponent("stays");
    event.AddListener(stays, &ListeningComponent::OnValue);
    // Nothing raises the event inside the loop, so dead registrations have to be dropped by
    // AddListener or by the destruction itself.
    for (int i = 0; i < 1000; ++i) {
        ListeningComponent* passing = MakeComponent("passing");
        event.AddListener(passing, &ListeningComponent::OnValue);
        engine::DestroyImmediate(passing);
    }
    // A bound instead of an exact count leaves room for clearing dead entries in batches. If none
    // were dropped, the count would be 1001.
    EXPECT_LE(event.registrationCount(), 32u);
    event.Invoke(7);
    EXPECT_EQ(g_calls, (Calls{"stays:7"}));
}

TEST_F(SecureEventTest, OwnerDestroyedByAnEarlierListenerIsSkippedInTheSamePass) {
    ListeningComponent* victim = MakeComponent("victim");
    // This closure has no owner and is added first, so it runs before the victim's turn in the
    // same pass. Whether an owner lives must therefore be checked just before its call, not once
    // at the start.
    event.AddListener([victim](int) { engine::DestroyImmediate(victim); });
    event.AddListener(victim, &ListeningComponent::OnValue);
    event.Invoke(1);
    EXPECT_TRUE(g_calls.empty());
}

// Every instance lives in the same storage, so a new one takes the address of the last one destroyed.
class ReusedAddressComponent : public ListeningComponent {
public:
    // Hands out the same block each time, so only one instance may be alive at once. The size
    // check reports a class that has outgrown the block but does not stop the construction.
    static void* operator new(std::size_t size) {
        EXPECT_LE(size, sizeof storage);
        return storage;
    }
    // Nothing to give back, since the storage is static.
    static void operator delete(void*) {}

private:
    // Aligned for any ordinary type, as memory from the global operator new would be.
    alignas(std::max_align_t) static inline unsigned char storage[512];
};

TEST_F(SecureEventTest, NewOwnerAtADestroyedOwnersAddressIsANewListener) {
    auto* old = world().CreateGameObject("old")->AddComponent<ReusedAddressComponent>();
    old->SetName("old");
    event.AddListener(old, &ListeningComponent::OnValue);
    engine::DestroyImmediate(old);
    StepFrames(1);  // releases the destroyed component's memory

    auto* fresh = world().CreateGameObject("fresh")->AddComponent<ReusedAddressComponent>();
    fresh->SetName("fresh");
    // Fatal on failure, because without the same address the rest of the test would prove nothing.
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(old));
    // The old registration was neither removed nor met by an Invoke. If identity were the address
    // alone, the guard would take this add for a duplicate and the new owner would not be called.
    event.AddListener(fresh, &ListeningComponent::OnValue);
    EXPECT_TRUE(event.HasListener(fresh, &ListeningComponent::OnValue));
    event.Invoke(3);
    EXPECT_EQ(g_calls, Calls{"fresh:3"});
}

// ---- changes during a pass -------------------------------------------------------------------

TEST_F(SecureEventTest, ListenerAddedDuringAPassIsFirstCalledOnTheNextInvoke) {
    // Built outside the adder, so the add repeated in the second pass is a known duplicate. A
    // closure built inside would be a new listener each time.
    Listener<int> late([](int v) { Record("late", v); });
    event.AddListener([&](int v) {
        Record("adder", v);
        event.AddListener(late);
    });
    event.Invoke(1);
    EXPECT_EQ(g_calls, Calls{"adder:1"});
    event.Invoke(2);
    EXPECT_EQ(g_calls, (Calls{"adder:1", "adder:2", "late:2"}));
}

// Here "later" is removed before its turn and is still called once, as "later:1". That differs
// from a destroyed owner, which is skipped at once.
TEST_F(SecureEventTest, RemovalDuringAPassTakesEffectFromTheNextInvoke) {
    ListeningComponent* later = MakeComponent("later");
    event.AddListener([&](int v) {
        Record("remover", v);
        event.RemoveListener(later, &ListeningComponent::OnValue);
    });
    event.AddListener(later, &ListeningComponent::OnValue);
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(g_calls, (Calls{"remover:1", "later:1", "remover:2"}));
}

// The clearing closure removes its own registration while it runs, and the free function behind it
// still gets its turn in that pass.
TEST_F(SecureEventTest, ClearingFromWithinAListenerFinishesThePassThenCallsNothing) {
    event.AddListener([&](int v) {
        Record("clearer", v);
        event.RemoveAllListeners();
    });
    event.AddListener(&FreeOnValue);
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(g_calls, (Calls{"clearer:1", "free:1"}));
    EXPECT_FALSE(event.HasListener(&FreeOnValue));
}

TEST_F(SecureEventTest, AfterRemoveAllListenersNewListenersAreCalledNormally) {
    event.Invoke(0);  // no listeners: nothing happens
    event.AddListener(&FreeOnValue);
    event.RemoveAllListeners();
    event.Invoke(1);
    EXPECT_TRUE(g_calls.empty());
    // The same function as before the clear: it must be forgotten, or the guard would refuse it.
    event.AddListener(&FreeOnValue);
    event.Invoke(2);
    EXPECT_EQ(g_calls, Calls{"free:2"});
}

TEST_F(SecureEventTest, NestedInvokeRunsToItsEndBeforeTheOuterPassGoesOn) {
    event.AddListener([&](int v) {
        Record("first", v);
        // The test on the value stops the recursion. Invoke(1) logs first:1, the nested Invoke(2)
        // logs first:2 and second:2, and then the outer pass goes on with second:1.
        if (v == 1) event.Invoke(2);
    });
    event.AddListener([](int v) { Record("second", v); });
    event.Invoke(1);
    EXPECT_EQ(g_calls, (Calls{"first:1", "first:2", "second:2", "second:1"}));
}

TEST_F(SecureEventTest, NestedInvokeAfterAChangeLeavesTheOuterPassIntact) {
    Listener<int> added([](int v) { Record("added", v); });
    event.AddListener([&](int v) {
        Record("first", v);
        // Limits both the add and the nested call to the outer pass. The nested pass starts after
        // the add and so includes it, giving "added:2"; the outer pass keeps the listeners it
        // started with, so there is no "added:1".
        if (v != 1) return;
        event.AddListener(added);
        event.Invoke(2);
    });
    event.AddListener([](int v) { Record("second", v); });
    event.Invoke(1);
    EXPECT_EQ(g_calls, (Calls{"first:1", "first:2", "second:2", "added:2", "second:1"}));
}

// ---- payloads --------------------------------------------------------------------------------

struct PayloadReader {
    std::vector<std::string> seen;
    void ByValue(int a, float b, std::string c, bool d) { Keep(a, b, c, d); }
    void ByConstRef(const int& a, const float& b, const std::string& c, const bool& d) { Keep(a, b, c, d); }
    // A const member cannot append to seen, so it leaves its text in the mutable constSeen.
    void Const(int, float, const std::string& c, bool) const { constSeen = c; }
    void Keep(int a, float b, const std::string& c, bool d) {
        // std::to_string prints a float with six decimals, so 0.5f becomes "0.500000".
        seen.push_back(std::to_string(a) + " " + std::to_string(b) + " " + c + " " + (d ? "true" : "false"));
    }
    mutable std::string constSeen;
};

TEST_F(SecureEventTest, PayloadValuesArriveInOrderWhateverTheParameterForm) {
    SecureEvent<int, float, std::string, bool> four;
    PayloadReader reader;
    four.AddListener(&reader, &PayloadReader::ByValue);
    four.AddListener(&reader, &PayloadReader::ByConstRef);
    four.AddListener(&reader, &PayloadReader::Const);
    four.Invoke(7, 0.5f, "text", true);
    // One owner with three operations makes three listeners. Two of them write to seen, hence two
    // equal entries.
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"7 0.500000 text true", "7 0.500000 text true"}));
    EXPECT_EQ(reader.constSeen, "text");

    SecureEvent<> none;
    int calls = 0;
    none += [&calls] { ++calls; };
    none.Invoke();
    EXPECT_EQ(calls, 1);
}

// ---- allocation ------------------------------------------------------------------------------

class CountingComponent : public engine::Component {
public:
    // Adds to a number instead of logging, since building log strings could allocate and spoil the
    // count.
    void OnValue(int value) { sum += value; }
    int sum = 0;
};

int g_freeSum = 0;
void FreeCount(int value) {
    g_freeSum += value;
}

TEST_F(SecureEventTest, UnchangedInvokeAllocatesNothing) {
    auto* counting = world().CreateGameObject("counting")->AddComponent<CountingComponent>();
    auto* doomed = world().CreateGameObject("doomed")->AddComponent<CountingComponent>();
    int closureSum = 0;
    event.AddListener(counting, &CountingComponent::OnValue);
    event.AddListener(doomed, &CountingComponent::OnValue);
    event.AddListener(&FreeCount);
    event.AddListener([&closureSum](int v) { closureSum += v; });
    event.Invoke(1);  // builds the snapshot
    engine::DestroyImmediate(doomed);
    event.Invoke(1);  // finds the destroyed owner
    event.Invoke(1);  // forgets it

    // Starts at -1, so a count that was never taken cannot pass for zero.
    int allocations = -1;
    {
        veyran::testing::AllocationCounter counter;
        for (int i = 0; i < 10; ++i) event.Invoke(1);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    // Three calls before the counter and ten under it, each with the value 1, make 13.
    EXPECT_EQ(counting->sum, 13);
    EXPECT_EQ(closureSum, 13);
}

}  // namespace
