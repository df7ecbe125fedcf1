/*
 * Checks the components that send game events because they started: at once, as a list, after a
 * wait, or when a countdown runs out. Each test adds a component, gives it its settings before the
 * first frame, steps one frame to start it and then moves the clock to either side of the expected
 * moment. Deliveries are recorded by the fixture. Setting the time scale to 0 tells waits in game
 * seconds apart from those in real seconds.
 */
#include "foundation/gameevents/event_trigger_start.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "foundation/gameevents/enable_timer_game_events.h"
#include "foundation/gameevents/event_trigger_start_multiple.h"
#include "foundation/gameevents/event_trigger_start_timed.h"
#include "game_events_fixture.h"

namespace {

using engine::LogLevel;
using veyran::testing::PrintTo;

// The senders that fire when their component starts: at once, after a wait or as a list.
class EventTriggerStartTest : public veyran::testing::GameEventsTest {
protected:
    void SetUp() override { Record(bell, "bell"); }
    // Game seconds since boot at each delivery.
    GameEventData* bell = MakeEvent("Bell");
};

TEST_F(EventTriggerStartTest, StartFiresOnceWithItsOwnDelayAndAsksToBeRemoved) {
    auto* sender = engine::GameObject::Create("Greeter")->AddComponent<EventTrigger_Start>();
    // The half second belongs to the trigger and counts from the start frame. The removal message
    // appears in that first frame, before anything has been sent.
    sender->SetEventTrigger(Send(bell, 0.5f));
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "DELETE ME!! Greeter"));
    EXPECT_TRUE(deliveries.empty());
    StepSeconds(0.6f);
    EXPECT_EQ(deliveries.size(), 1u);
    StepSeconds(1);
    EXPECT_EQ(deliveries.size(), 1u) << "once only";
}

TEST_F(EventTriggerStartTest, StartMultipleRunsItsListWhenItStarts) {
    GameEventData* horn = MakeEvent("Horn");
    Record(horn, "horn");
    engine::GameObject::Create("Band")->AddComponent<EventTrigger_StartMultiple>()->SetEventTriggers(
        {Send(bell), Send(horn, 0.25f)});
    StepFrames(1);
    // The undelayed bell goes out within the start frame, while the horn still has its 0.25 s to
    // wait.
    EXPECT_EQ(Listeners(), std::vector<std::string>{"bell"});
    StepSeconds(0.3f);
    EXPECT_EQ(Listeners(), (std::vector<std::string>{"bell", "horn"}));
}

TEST_F(EventTriggerStartTest, StartTimedWaitsGameSecondsThenTheTriggersOwnDelay) {
    auto* sender = engine::GameObject::Create("Alarm")->AddComponent<EventTrigger_StartTimed>();
    sender->SetDelay(1);
    // The two waits use different clocks: the component's 1 s is game time and the trigger's 0.5 s
    // is real time. They run one after the other, so the send is due 1.5 s after the start if time
    // is never frozen.
    sender->SetEventTrigger(Send(bell, 0.5f, TimeType::Unscaled));
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "DELETE ME!! Alarm"));
    engine::Time::SetTimeScale(0);
    StepSeconds(2);
    EXPECT_TRUE(deliveries.empty()) << "the wait is in game seconds";
    engine::Time::SetTimeScale(1);
    // After the frozen stretch, 1.2 s uses up the 1 s wait and about 0.2 s of the trigger's delay.
    // The next 0.4 s brings the total to 1.6 s, past the 1.5 s needed.
    StepSeconds(1.2f);
    EXPECT_TRUE(deliveries.empty()) << "the trigger's own delay comes on top";
    StepSeconds(0.4f);
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(EventTriggerStartTest, TimedSendersDeactivatedDuringTheirWaitNeverSend) {
    engine::GameObject* alarm = engine::GameObject::Create("Alarm");
    auto* timed = alarm->AddComponent<EventTrigger_StartTimed>();
    timed->SetDelay(1);
    timed->SetEventTrigger(Send(bell));
    auto* timer = alarm->AddComponent<EnableTimer_GameEvents>();
    timer->SetTimeTo(1);
    timer->SetEventToTrigger(Send(bell));
    StepSeconds(0.5f);
    // Both waits are about half done here. After reactivation 2 s pass, enough for a resumed or a
    // restarted wait to end, so the silence shows that neither happens.
    alarm->SetActive(false);
    StepSeconds(0.1f);
    alarm->SetActive(true);
    StepSeconds(2);
    EXPECT_TRUE(deliveries.empty());
}

struct TimerCase {
    const char* name;
    float timeTo;
    float firstSilentUntil;  // game seconds at which nothing has been sent yet (negative: none)
};

// Runs the same recorded bell over several countdown lengths.
class EnableTimerTest : public EventTriggerStartTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(EnableTimerTest, FiresOnceWhenItsGameTimeRunsOut) {
    const TimerCase& c = GetParam();
    auto* timer = engine::GameObject::Create("Timer")->AddComponent<EnableTimer_GameEvents>();
    timer->SetTimeTo(c.timeTo);
    timer->SetEventToTrigger(Send(bell));
    StepFrames(1);  // starts
    // A zero or negative length must have sent during the start frame already, so there is no
    // silent stretch to look at.
    if (c.firstSilentUntil > 0) {
        // For a length of 0.5 s this steps 0.4 - 0.02 = 0.38 s, which must be silent. The later
        // step of 0.1 + 0.04 = 0.14 s brings the count to 0.52 s, just past the end.
        StepSeconds(c.firstSilentUntil - kFrame);
        EXPECT_TRUE(deliveries.empty());
        engine::Time::SetTimeScale(0);
        // Compared for exact equality after a real second, so even one frame's worth of counting
        // under a zero time scale would fail.
        const float left = timer->remaining();
        StepSeconds(1);
        EXPECT_EQ(timer->remaining(), left) << "frozen game time stops the count";
        EXPECT_TRUE(deliveries.empty());
        engine::Time::SetTimeScale(1);
        StepSeconds(c.timeTo - c.firstSilentUntil + 2 * kFrame);
    }
    EXPECT_EQ(deliveries.size(), 1u);
    // Another second with the component still alive shows that a finished countdown does not start
    // over.
    StepSeconds(1);
    EXPECT_EQ(deliveries.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Times, EnableTimerTest,
                         ::testing::Values(TimerCase{"Zero", 0, -1}, TimerCase{"Negative", -2, -1},
                                           TimerCase{"HalfSecond", 0.5f, 0.4f},
                                           TimerCase{"TwoSeconds", 2, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frame deltas add up to just short of a whole number of seconds: the count still ends on the frame
// that brings the time it has counted to its length.
struct TimerFrameCase {
    const char* name;
    float timeTo;
    int frames;  // counting frames after the start frame, at 0.02 s each
};

class EnableTimerFrameTest : public EventTriggerStartTest,
                             public ::testing::WithParamInterface<TimerFrameCase> {};

TEST_P(EnableTimerFrameTest, FiresOnTheFrameItsTimeIsCountedOut) {
    auto* timer = engine::GameObject::Create("Timer")->AddComponent<EnableTimer_GameEvents>();
    timer->SetTimeTo(GetParam().timeTo);
    timer->SetEventToTrigger(Send(bell));
    StepFrames(1);  // starts
    // Stops one frame short of the end: for one second, 49 frames are silent and the 50th sends. A
    // rounding error that left a tiny remainder would push the send one frame later and fail here.
    StepFrames(GetParam().frames - 1);
    EXPECT_TRUE(deliveries.empty()) << timer->remaining();
    StepFrames(1);
    EXPECT_EQ(deliveries.size(), 1u) << timer->remaining();
}

// Frame counts are the length divided by 0.02 s: 1 s is 50 frames, 0.1 s is 5 and 3 s is 150. The
// longer runs give rounding more additions in which to build up.
INSTANTIATE_TEST_SUITE_P(Times, EnableTimerFrameTest,
                         ::testing::Values(TimerFrameCase{"OneSecond", 1, 50},
                                           TimerFrameCase{"TenthOfASecond", 0.1f, 5},
                                           TimerFrameCase{"ThreeSeconds", 3, 150}),
                         veyran::testing::CaseName());

}  // namespace
