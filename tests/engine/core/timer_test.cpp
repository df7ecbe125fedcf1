#include "engine/core/timer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using veyran::testing::PrintTo;

// A timer advanced the way game code advances one: a float, a fixed step at a time.
float CountUp(float step, int steps) {
    float timer = 0;
    for (int i = 0; i < steps; ++i) timer += step;
    return timer;
}

float CountDown(float from, float step, int steps) {
    float remaining = from;
    for (int i = 0; i < steps; ++i) remaining -= step;
    return remaining;
}

struct CountUpCase {
    const char* name;
    float step;  // seconds
    int steps;
    float limit;  // seconds
    bool reached;
    bool exceeded;
};

class TimerCountUpTest : public ::testing::TestWithParam<CountUpCase> {};

TEST_P(TimerCountUpTest, FixedStepsReachTheirLimitOnTheStepThatAddsUpToIt) {
    const CountUpCase& c = GetParam();
    const float timer = CountUp(c.step, c.steps);
    EXPECT_EQ(engine::TimeReached(timer, c.limit), c.reached) << timer;
    EXPECT_EQ(engine::TimeExceeds(timer, c.limit), c.exceeded) << timer;
}

INSTANTIATE_TEST_SUITE_P(Steps, TimerCountUpTest,
                         ::testing::Values(
                             // Sums that fall short of the limit by rounding: 0.099999994 and 0.99999958.
                             CountUpCase{"FiveFiftiethsMakeATenth", 0.02f, 5, 0.1f, true, false},
                             CountUpCase{"FourFiftiethsDoNot", 0.02f, 4, 0.1f, false, false},
                             CountUpCase{"SixFiftiethsGoPastIt", 0.02f, 6, 0.1f, true, true},
                             CountUpCase{"FiftyFiftiethsMakeASecond", 0.02f, 50, 1.0f, true, false},
                             // A sum that overshoots by rounding (1.0000001) is on the limit, not past it.
                             CountUpCase{"TenTenthsMakeASecondAndNoMore", 0.1f, 10, 1.0f, true, false},
                             CountUpCase{"SixtySixtiethsMakeASecond", 1.0f / 60, 60, 1.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimerTest, CountdownRunsOutOnTheStepThatTakesItToZero) {
    // 60 sixtieths leave 2.8e-7 s of a second: that is run out, not one more frame.
    EXPECT_FALSE(engine::TimeExceeds(CountDown(1.0f, 1.0f / 60, 60), 0));
    EXPECT_TRUE(engine::TimeExceeds(CountDown(1.0f, 1.0f / 60, 59), 0));
    EXPECT_FALSE(engine::TimeExceeds(CountDown(0.1f, 0.02f, 5), 0));
}

}  // namespace
