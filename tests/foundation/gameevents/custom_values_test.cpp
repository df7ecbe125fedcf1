/*
 * Tests a store of named 32-bit integers and the two small text languages that work on it:
 * assignments, which change a value, and conditions, which only read. The fixture listens to the
 * store's update event, so tests can check the number of events next to the values. A well-formed
 * assignment raises one event and a condition raises none, while malformed text logs an error and
 * leaves the store as it was. Setting up values raises events too, so tests clear the recorder
 * before the step they measure.
 */
#include "foundation/gameevents/custom_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/flow/quitting.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using veyran::testing::EventRecorder;

// Every test gets a fresh runtime, which empties the store and drops its listeners.
class CustomValuesTest : public veyran::testing::RuntimeTest {
protected:
    // The base fixture is constructed before this member, so the recorder attaches to the event of
    // the new runtime. It is also detached from use before that runtime goes, since members are
    // destroyed before the base.
    EventRecorder<> events{CustomValues::valueUpdatedEvent()};
};

// ---------------------------------------------------------------------------------------------------
// Typed operations

TEST_F(CustomValuesTest, AbsentNameReadsAsZeroAndSetRaisesEvenWhenUnchanged) {
    // A read gives 0 both for an absent name and for a stored 0, and Contains tells the two apart.
    // Listeners cannot take an event to mean that a value differs, as storing 0 twice raises two.
    EXPECT_EQ(CustomValues::GetCustomValue("Door.Opened"), 0);
    CustomValues::SetCustomValue("Door.Opened", 0);
    CustomValues::SetCustomValue("Door.Opened", 0);
    EXPECT_EQ(events.count(), 2u);
    EXPECT_TRUE(CustomValues::values().Contains("Door.Opened"));
    EXPECT_FALSE(CustomValues::values().Contains("door.opened"));  // case matters
}

// 2147483647 + 1 becomes -2147483648. Plain signed overflow is undefined in C++, so the wrap has
// to be produced on purpose. An absent name counts as 0, hence 0 + -4 = -4.
TEST_F(CustomValuesTest, AddToCustomValueRaisesOnceAndWraps) {
    CustomValues::SetCustomValue("Counter", INT_MAX);
    events.clear();
    CustomValues::AddToCustomValue("Counter", 1);
    EXPECT_EQ(CustomValues::GetCustomValue("Counter"), INT_MIN);
    EXPECT_EQ(events.count(), 1u);
    CustomValues::AddToCustomValue("Fresh", -4);
    EXPECT_EQ(CustomValues::GetCustomValue("Fresh"), -4);
}

// The new map replaces the store and is not merged into it, and the whole swap raises a single
// event.
TEST_F(CustomValuesTest, ReplaceAllValuesForgetsNamesTheNewMapLacks) {
    CustomValues::SetCustomValue("Old", 5);
    CustomValueMap loaded;
    loaded.Set("New", 2);
    events.clear();
    CustomValues::ReplaceAllValues(std::move(loaded));
    EXPECT_EQ(CustomValues::GetCustomValue("Old"), 0);
    EXPECT_EQ(CustomValues::GetCustomValue("New"), 2);
    EXPECT_EQ(events.count(), 1u);
}

TEST_F(CustomValuesTest, StoreKeepsTheOrderNamesWereFirstStored) {
    CustomValues::SetCustomValue("Zeta", 1);
    CustomValues::SetCustomValue("Alpha", 2);
    CustomValues::SetCustomValue("Mid", 3);
    // Storing an existing name again changes its value in place: Zeta goes from 1 to 4 and stays
    // first, where a sorted map would put Alpha.
    CustomValues::SetCustomValue("Zeta", 4);
    std::vector<std::pair<std::string, int32_t>> seen(CustomValues::values().begin(),
                                                      CustomValues::values().end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int32_t>>{{"Zeta", 4}, {"Alpha", 2}, {"Mid", 3}}));
}

TEST_F(CustomValuesTest, QuitReceivedEmptiesTheStoreAndAnnouncesIt) {
    CustomValues::SetCustomValue("Mission.Intro", 1);
    events.clear();
    CustomValues::QuitReceived();
    EXPECT_TRUE(CustomValues::values().empty());
    EXPECT_EQ(events.count(), 1u);
}

TEST_F(CustomValuesTest, ListenerMayChangeValuesAndEachChangeRaisesItsOwnEvent) {
    CustomValues::valueUpdatedEvent().AddListener([] {
        // The test for Reaction == 0 ends the recursion. Setting Trigger calls the listener, which
        // sets Reaction and so calls itself again inside the first event; that inner call finds
        // Reaction at 1 and stops, which makes two events.
        if (CustomValues::GetCustomValue("Trigger") == 1 && CustomValues::GetCustomValue("Reaction") == 0)
            CustomValues::SetCustomValue("Reaction", 1);
    });
    CustomValues::ParseAssignment("Trigger = 1");
    EXPECT_EQ(CustomValues::GetCustomValue("Reaction"), 1);
    EXPECT_EQ(events.count(), 2u);
}

TEST_F(CustomValuesTest, ReturnToTheMenuEmptiesTheStoreOnceAfterBoot) {
    runtime->scenes().AddToCatalog("First", [](engine::Scene&) {});
    // Nothing here subscribes the store before this call, so booting has to do it. A second
    // subscription that took effect would clear twice and raise two events.
    runtime->Boot("First");
    CustomValues::AddListeners();  // a second subscription must not clear twice
    CustomValues::SetCustomValue("Mission.Intro", 1);
    events.clear();
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_TRUE(CustomValues::values().empty());
    EXPECT_EQ(events.count(), 1u);
}

// Does without the fixture because it needs two runtimes in turn. The inner scope ends the first
// one before the second is created, while the recorder outlives both, so a listener that was
// carried over would be heard when "Other" is set.
TEST(CustomValuesAcrossRuntimes, NewRuntimeStartsWithAnEmptyStoreAndNoListeners) {
    engine::LogCapture log;
    EventRecorder<> calls;
    {
        engine::Runtime runtime;
        CustomValues::SetCustomValue("Carried", 1);
        calls.Attach(CustomValues::valueUpdatedEvent());
    }
    engine::Runtime runtime;
    EXPECT_TRUE(CustomValues::values().empty());
    CustomValues::SetCustomValue("Other", 1);
    EXPECT_EQ(calls.count(), 0u);
}

// ---------------------------------------------------------------------------------------------------
// Assignment language

struct AssignmentCase {
    const char* text;
    // Stored before the statement runs. An empty list means that the name starts out absent and
    // counts as 0.
    std::vector<std::pair<std::string, int32_t>> before;
    std::string name;
    int32_t expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it, a failing case would be printed as raw bytes.
void PrintTo(const AssignmentCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class AssignmentTest : public CustomValuesTest, public ::testing::WithParamInterface<AssignmentCase> {};

TEST_P(AssignmentTest, AppliesTheStatementAndRaisesOnce) {
    const AssignmentCase& c = GetParam();
    for (const auto& [name, value] : c.before) CustomValues::SetCustomValue(name, value);
    events.clear();
    CustomValues::ParseAssignment(c.text);
    EXPECT_EQ(CustomValues::GetCustomValue(c.name), c.expected) << c.text;
    EXPECT_EQ(events.count(), 1u) << c.text;
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << c.text;
}

// An absent name starts from 0, so "x-=-2" gives 0 - -2 = 2. Both ends wrap: INT_MIN - 1 gives
// INT_MAX, and 0 - -2147483648 would be 2147483648, one too many, and comes out as INT_MIN. In
// "a=b+=1" the text before "+=" is the name, so the value 1 is stored under "a=b".
INSTANTIATE_TEST_SUITE_P(
    Statements, AssignmentTest,
    ::testing::Values(AssignmentCase{"Boss.Phase = 2", {}, "Boss.Phase", 2},
                      AssignmentCase{"Coins.Found+=3", {{"Coins.Found", 4}}, "Coins.Found", 7},
                      AssignmentCase{"Tries -= 1", {{"Tries", 3}}, "Tries", 2},
                      AssignmentCase{"Lever.Pulls++", {{"Lever.Pulls", 1}}, "Lever.Pulls", 2},
                      AssignmentCase{"Count++", {}, "Count", 1},
                      AssignmentCase{"Count++junk", {}, "Count", 1},  // text after ++ is ignored
                      AssignmentCase{"x=-5", {}, "x", -5}, AssignmentCase{"x-=-2", {}, "x", 2},
                      AssignmentCase{"x=+7", {}, "x", 7},
                      AssignmentCase{"Total += 0", {}, "Total", 0},  // an absent name is added with 0
                      AssignmentCase{"Big+=1", {{"Big", INT_MAX}}, "Big", INT_MIN},
                      AssignmentCase{"Small-=1", {{"Small", INT_MIN}}, "Small", INT_MAX},
                      AssignmentCase{"Min-=-2147483648", {}, "Min", INT_MIN},
                      AssignmentCase{"Max=2147483647", {}, "Max", INT_MAX},
                      // "+=" is looked for before "=", wherever it stands.
                      AssignmentCase{"a=b+=1", {}, "a=b", 1}));

struct MalformedAssignmentCase {
    const char* text;
    // A part of the expected error text, which must turn up in exactly one logged error.
    const char* message;
};
void PrintTo(const MalformedAssignmentCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class MalformedAssignmentTest : public CustomValuesTest,
                                public ::testing::WithParamInterface<MalformedAssignmentCase> {};

TEST_P(MalformedAssignmentTest, ChangesNothingRaisesNothingAndLogs) {
    const MalformedAssignmentCase& c = GetParam();
    // With one known value in place, a wrong write shows up either as a changed A or as a second
    // name in the store.
    CustomValues::SetCustomValue("A", 9);
    events.clear();
    CustomValues::ParseAssignment(c.text);
    EXPECT_EQ(events.count(), 0u) << c.text;
    EXPECT_EQ(CustomValues::GetCustomValue("A"), 9) << c.text;
    EXPECT_EQ(CustomValues::values().size(), 1u) << c.text;
    EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1) << c.text;
}

// Used by the assignment table and the condition table alike: both languages accept the same form
// of number on the right-hand side.
constexpr const char* kNotANumber = "is not a decimal 32-bit integer";
constexpr const char* kNoOperator = "has none of the operators +=, -=, = or ++";

// The range cases lie one step outside 32 bits: 2147483648 is INT_MAX + 1 and -2147483649 is
// INT_MIN - 1. One sign is allowed, so "+7" is a number and "+-1" is not. A single "+", as in
// "A+1", is no operator.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedAssignmentTest,
    ::testing::Values(
        MalformedAssignmentCase{"a+=b", kNotANumber},
        MalformedAssignmentCase{"A = = 3", kNotANumber},  // read as "=" with the right side "=3"
        MalformedAssignmentCase{"A=", kNotANumber}, MalformedAssignmentCase{"A+=1.5", kNotANumber},
        MalformedAssignmentCase{"A=2147483648", kNotANumber},
        MalformedAssignmentCase{"A-=-2147483649", kNotANumber}, MalformedAssignmentCase{"A=+-1", kNotANumber},
        MalformedAssignmentCase{"A=0x10", kNotANumber},
        MalformedAssignmentCase{"A=\t3", kNotANumber},  // only U+0020 is removed
        MalformedAssignmentCase{"A", kNoOperator}, MalformedAssignmentCase{"", kNoOperator},
        MalformedAssignmentCase{"A+1", kNoOperator}));

// Text without an operator is an error when it is a name, but a lone number is let through without
// a log entry. The spaces around it do not matter.
TEST_F(CustomValuesTest, BareNumberAssignmentIsSilentlyIgnored) {
    CustomValues::ParseAssignment(" 42 ");
    EXPECT_EQ(events.count(), 0u);
    EXPECT_TRUE(CustomValues::values().empty());
    EXPECT_TRUE(log.entries().empty());
}

// The message quotes the whole statement first and then the piece that could not be read.
TEST_F(CustomValuesTest, MalformedAssignmentErrorNamesTheText) {
    CustomValues::ParseAssignment("Door.Opened += yes");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Door.Opened += yes\": \"yes\""));
}

// ---------------------------------------------------------------------------------------------------
// Condition language

struct ConditionCase {
    const char* text;
    bool expected;
};
void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ConditionTest : public CustomValuesTest, public ::testing::WithParamInterface<ConditionCase> {
protected:
    // The base set-up has to run first. The four values stored here are the four names the test
    // body counts, and their events are cleared so that the count starts from 0.
    void SetUp() override {
        CustomValuesTest::SetUp();
        CustomValues::SetCustomValue("Mission.Intro", 1);
        CustomValues::SetCustomValue("Door.Opened", 0);
        CustomValues::SetCustomValue("Multiplayer.Enabled", 1);
        CustomValues::SetCustomValue("Neg", -3);
        events.clear();
    }
};

TEST_P(ConditionTest, EvaluatesWithoutChangingAnything) {
    const ConditionCase& c = GetParam();
    EXPECT_EQ(CustomValues::ParseConditional(c.text), c.expected) << c.text;
    EXPECT_EQ(events.count(), 0u);
    EXPECT_EQ(CustomValues::values().size(), 4u) << "reading an absent name must not add it";
    EXPECT_TRUE(log.entries().empty()) << c.text;
}

// An absent name is compared as 0, so "Absent!=0" fails and "Absent<=0" holds. The two-character
// operators have to win over ">" and "<": read as ">", the clause "Mission.Intro>=1" would leave
// "=1", which is not a number. In "A>=2&&B==1&&C==0" the first clause already fails, since 0 is
// less than 2. The clauses joined with "&&" must all hold, as in 0 == 0, -3 < 0 and 0 <= 0.
INSTANTIATE_TEST_SUITE_P(
    Clauses, ConditionTest,
    ::testing::Values(ConditionCase{"", true}, ConditionCase{"Mission.Intro>=1&&Door.Opened==0", true},
                      ConditionCase{"Mission.Intro >= 1 && Door.Opened == 1", false},
                      ConditionCase{"Multiplayer.Enabled != 1", false},
                      ConditionCase{"Multiplayer.Enabled!=0", true}, ConditionCase{"Absent==3", false},
                      ConditionCase{"Absent!=0", false}, ConditionCase{"Absent<=0", true},
                      ConditionCase{"Absent==0", true}, ConditionCase{"Mission.Intro>0", true},
                      ConditionCase{"Mission.Intro>1", false}, ConditionCase{"Mission.Intro<2", true},
                      ConditionCase{"Mission.Intro<1", false}, ConditionCase{"Neg<=-3", true},
                      ConditionCase{"Neg>-4", true}, ConditionCase{"A>=2&&B==1&&C==0", false},
                      ConditionCase{"Door.Opened==0&&Neg<0&&Absent<=0", true},
                      ConditionCase{"7", true},                              // a bare number holds
                      ConditionCase{"Door.Opened==1&&not a clause", false},  // stops before the bad clause
                      ConditionCase{"Door.Opened==1&&", false}));            // ...and before the empty one

TEST_F(CustomValuesTest, AbsentConditionIsTrue) {
    // A default string_view has a null data pointer, unlike a view of "", so the parser has to go
    // by the length before it touches the characters.
    EXPECT_TRUE(CustomValues::ParseConditional(std::string_view{}));
}

TEST_F(CustomValuesTest, LaterClausesAreNotReadOnceOneFails) {
    // With A = 1 the first clause fails, so B's malformed literal is never reported.
    CustomValues::SetCustomValue("A", 1);
    EXPECT_FALSE(CustomValues::ParseConditional("A>=2&&B==one"));
    EXPECT_TRUE(log.entries().empty());
    // Now 1 >= 1 holds, so the second clause is read and its bad literal is reported. The single
    // error in the log therefore comes from this call and not from the one before.
    EXPECT_FALSE(CustomValues::ParseConditional("A>=1&&B==one"));
    EXPECT_EQ(log.Count(LogLevel::Error, kNotANumber), 1);
}

struct MalformedConditionCase {
    const char* text;
    const char* message;
};
void PrintTo(const MalformedConditionCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class MalformedConditionTest : public CustomValuesTest,
                               public ::testing::WithParamInterface<MalformedConditionCase> {};

// A condition that cannot be read counts as not met, so whatever depends on it stays off. Each
// text logs its message just once, even when it has more than one clause.
TEST_P(MalformedConditionTest, IsNotMetAndLogs) {
    const MalformedConditionCase& c = GetParam();
    EXPECT_FALSE(CustomValues::ParseConditional(c.text)) << c.text;
    EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1) << c.text;
    EXPECT_EQ(events.count(), 0u);
}

// Differs from a condition of length zero, which holds: text made only of spaces is a clause with
// nothing in it, and that is an error.
constexpr const char* kEmptyClause = "has an empty clause";
constexpr const char* kNoComparison = "has none of ==, >=, <=, !=, > or <";

// A is never set here and reads as 0, so "A==0" holds and evaluation moves on to the empty clause
// after it. A failing first clause would have ended it without an error. In "A==0&&&&A==0" the
// empty middle clause stops the reading, and 3000000000 is above the limit of 2147483647. There is
// no "or" in the language, so "A||B" is one clause without a comparison.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedConditionTest,
    ::testing::Values(MalformedConditionCase{"&&", kEmptyClause}, MalformedConditionCase{"   ", kEmptyClause},
                      MalformedConditionCase{"A==0&&", kEmptyClause},
                      MalformedConditionCase{"&&A==0", kEmptyClause},
                      MalformedConditionCase{"A==0&&&&A==0", kEmptyClause},
                      MalformedConditionCase{"A==x", kNotANumber}, MalformedConditionCase{"A>=", kNotANumber},
                      MalformedConditionCase{"A==B", kNotANumber},  // a clause cannot compare two names
                      MalformedConditionCase{"A<3000000000", kNotANumber},
                      MalformedConditionCase{"A==+-3", kNotANumber},
                      MalformedConditionCase{"A=0", kNoComparison},  // a single "=" is no operator
                      MalformedConditionCase{"A||B", kNoComparison}));

}  // namespace
