/*
 * Steps a countdown component through simulated frames and checks when it runs, holds and ends,
 * and what it sends out on the way. The fixture's listeners collect the outgoing events in two
 * lists, and the cases compare their sizes and order with the timer's own state. The countdown
 * follows game time while arrivals are stamped in unscaled time, so a case has to read the clock
 * that fits its question. Remaining times are compared within one frame, because the count moves
 * in whole frames.
 */
#include "story/missions/mission_timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/conversations/actor_conversation.h"
#include "support/gameplay_states.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;

// A timer on its own object, the shared timer event recorded as (enable, timer object) pairs, and
// its started and over triggers recorded by name with the real time they arrived.
class MissionTimerTest : public veyran::testing::RuntimeTest {
protected:
    // The payload names the game object that carries the timer, not the component, so listeners
    // can tell several timers apart on the one shared event.
    struct Announcement {
        bool enable;
        const engine::Object* timerObject;
    };
    struct Arrival {
        std::string name;
        float at;  // real seconds since the test began
    };

    // The listener is in place before the timer exists, so no announcement can be missed. The
    // timer gets no time and no automatic start here; each case sets what it needs.
    void SetUp() override {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->timerEvent = engine::Assets::Create<GameEventData>("Timer");
        GameEventManager::AddListener(
            globals->timerEvent.Get(), GameEventManager::Handler([this](const GameEventInfo& info) {
                announcements.push_back({info.GetBool("Enable"), info.GetObject("TimerObject")});
            }));
        object = engine::GameObject::Create("Countdown");
        timer = object->AddComponent<Mission_Timer>();
    }

    // Each call makes an event of its own with its own listener. The handler keeps a copy of the
    // name, because it runs long after the argument is gone.
    GameEventTrigger Arriving(const std::string& name, float delay = 0) {
        auto* event = engine::Assets::Create<GameEventData>(name);
        GameEventManager::AddListener(event, GameEventManager::Handler([this, name](const GameEventInfo&) {
                                          arrivals.push_back({name, engine::Time::unscaledTime()});
                                      }));
        return GameEventTrigger(event, delay);
    }

    // Returns the conversation rather than the actor, since that is what a case starts and stops.
    // Both behaviours are registered before the batch closes.
    Actor_Conversation* MakePlayer(const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        engine::CreationBatch batch(world());
        auto* actor = o->AddComponent<Actor>();
        auto* conversation = o->AddComponent<Actor_Conversation>();
        actor->SetActorBehaviours({o->AddComponent<Actor_Player>(), conversation});
        return conversation;
    }

    GlobalReferences* globals = nullptr;
    engine::GameObject* object = nullptr;
    Mission_Timer* timer = nullptr;
    std::vector<Announcement> announcements;
    std::vector<Arrival> arrivals;
};

TEST_F(MissionTimerTest, CountsDownInGameTimeAndAnnouncesItsStartAndItsEnd) {
    timer->SetTime(2);
    timer->SetTimerStartedEvents({Arriving("started")});
    timer->SetTimerOverEvents({Arriving("over")});
    StepFrames(1);
    EXPECT_FALSE(timer->timerActive()) << "it waits to be activated";

    // No frame passes between this call and the checks below: the announcement and an undelayed
    // trigger both arrive inside the call.
    timer->ActivateTimer();
    EXPECT_TRUE(timer->timerActive());
    EXPECT_FLOAT_EQ(timer->currentTime(), 2);
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_TRUE(announcements[0].enable);
    EXPECT_EQ(announcements[0].timerObject, object);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].name, "started");

    StepSeconds(1);
    EXPECT_NEAR(timer->currentTime(), 1, kFrame);
    engine::Time::SetTimeScale(0);  // game time stands still, and so does the timer
    StepSeconds(1);
    EXPECT_NEAR(timer->currentTime(), 1, kFrame);
    engine::Time::SetTimeScale(1);
    StepSeconds(1 + kFrame);

    EXPECT_FALSE(timer->timerActive());
    // Compared exactly: an ended timer rests at zero and shows no negative remainder from its last
    // frame.
    EXPECT_EQ(timer->currentTime(), 0);
    ASSERT_EQ(announcements.size(), 2u);
    EXPECT_FALSE(announcements[1].enable);
    EXPECT_EQ(announcements[1].timerObject, object);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[1].name, "over");
    StepSeconds(1);
    EXPECT_EQ(announcements.size(), 2u) << "an ended timer stays over";
}

TEST_F(MissionTimerTest, IsOverOnTheFrameThatCountsItsWholeTime) {
    // Fifty frames of 0.02 s add up to just short of 1 s in floats: the fiftieth still ends it.
    timer->SetTime(1);
    timer->ActivateTimer();
    // 49 frames make 0.98 s, so about 0.02 s are left and the timer must still run.
    StepFrames(49);
    EXPECT_TRUE(timer->timerActive()) << timer->currentTime();
    // The rounded sum leaves a tiny rest above zero. A timer that compared strictly with zero
    // would need a fifty-first frame.
    StepFrames(1);
    EXPECT_FALSE(timer->timerActive()) << timer->currentTime();
}

TEST_F(MissionTimerTest, EachTriggerWaitsItsOwnDelayFromTheStart) {
    // If the delays were chained, the second trigger would arrive at 0.5 + 1 = 1.5 s, after the
    // 1.2 s stepped here, and only one arrival would be recorded.
    timer->SetTimerStartedEvents({Arriving("half", 0.5f), Arriving("one", 1)});
    const float start = engine::Time::unscaledTime();
    timer->SetTime(10);
    timer->ActivateTimer();
    StepSeconds(1.2f);
    ASSERT_EQ(arrivals.size(), 2u) << "the second delay counts from the start, not from the first send";
    // A trigger can arrive only on a frame, so it may be up to one frame late; the extra
    // thousandth covers float rounding.
    EXPECT_NEAR(arrivals[0].at - start, 0.5f, kFrame + 1e-3f);
    EXPECT_NEAR(arrivals[1].at - start, 1.0f, kFrame + 1e-3f);
}

TEST_F(MissionTimerTest, HoldsWhileAnyPlayersConversationStopsGameplayAndGoesOnAfterwards) {
    // The lead never talks. Holding for the second player shows that the timer looks beyond the
    // first one.
    MakePlayer("Lead");
    Actor_Conversation* second = MakePlayer("Second");
    timer->SetTime(3);
    timer->ActivateTimer();
    StepSeconds(1);
    veyran::testing::StartConversation(
        *second, Conversation::ConversationType::MissionQuip);  // a quip: the clock runs on
    StepSeconds(0.5f);
    EXPECT_NEAR(timer->currentTime(), 1.5f, kFrame);

    veyran::testing::StartConversation(*second);
    // Far longer than the 1.5 s left, so a clock that ran on would have ended the timer.
    StepSeconds(5);
    EXPECT_NEAR(timer->currentTime(), 1.5f, kFrame);
    EXPECT_TRUE(timer->timerActive());

    veyran::testing::StopConversation(*second);
    StepSeconds(1);
    EXPECT_NEAR(timer->currentTime(), 0.5f, kFrame);
}

TEST_F(MissionTimerTest, PauseKeepsTheTimeLeftAndActivatingAgainStartsOverFromTheFullTime) {
    timer->SetTime(2);
    timer->ActivateTimer();
    StepSeconds(0.5f);
    timer->PauseTimer();
    // Longer than the 1.5 s left, so a pause that leaked time would show.
    StepSeconds(3);
    EXPECT_FALSE(timer->timerActive());
    EXPECT_NEAR(timer->currentTime(), 1.5f, kFrame);
    EXPECT_EQ(announcements.size(), 1u) << "a pause is not announced";

    timer->ResumeTimer();
    StepSeconds(0.5f);
    EXPECT_NEAR(timer->currentTime(), 1, kFrame);

    // Ending and activating add one announcement each to that of the first start, hence three. The
    // count goes back to 2 and not to the 1 s that was left.
    timer->EndTimer();
    timer->ActivateTimer();
    EXPECT_FLOAT_EQ(timer->currentTime(), 2);
    EXPECT_EQ(announcements.size(), 3u);
    StepSeconds(2 + kFrame);
    EXPECT_FALSE(timer->timerActive());
}

TEST_F(MissionTimerTest, AZeroTimeStartingByItselfIsOverInItsFirstFrame) {
    engine::GameObject* other = engine::GameObject::Create("Instant");
    auto* instant = other->AddComponent<Mission_Timer>();
    // No time is set, so the timer starts with nothing to count. It still announces its start
    // before its end, both within the one frame.
    instant->SetActivateOnStart(true);
    instant->SetTimerOverEvents({Arriving("over")});
    StepFrames(1);
    EXPECT_FALSE(instant->timerActive());
    ASSERT_EQ(announcements.size(), 2u);
    EXPECT_TRUE(announcements[0].enable);
    EXPECT_FALSE(announcements[1].enable);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_FALSE(timer->timerActive()) << "a timer not set to start by itself stays idle";
}

}  // namespace
