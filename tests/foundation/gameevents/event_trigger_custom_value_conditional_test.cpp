/*
 * Checks senders that run a trigger list when a condition over the custom value store holds.
 * MakeSender creates one, applies its settings and steps a frame so that its start check has run.
 * Tests then change values or raise mission events, which make the sender check again at once, and
 * count the deliveries the fixture recorded for the bell. The store is shared by every sender in a
 * test, so a change to one value can wake several of them.
 */
#include "foundation/gameevents/event_trigger_custom_value_conditional.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/event_trigger_custom_value_and_mission_state.h"
#include "game_events_fixture.h"
#include "story/missions/missions.h"

namespace {

using engine::LogLevel;

class ConditionalSenderTest : public veyran::testing::GameEventsTest {
protected:
    void SetUp() override { Record(bell, "bell"); }

    // The callback runs before the frame that starts the component, so settings that are refused
    // after the start can still be given here. The start check has already happened when this
    // returns, and its deliveries are already counted.
    template <class S = EventTrigger_CustomValueConditional, class SetUp>
    S* MakeSender(std::string condition, SetUp setUp) {
        auto* sender = engine::GameObject::Create("Sender")->AddComponent<S>();
        sender->SetConditional(std::move(condition));
        sender->SetTriggers({Send(bell)});
        setUp(*sender);
        StepFrames(1);  // starts
        return sender;
    }
    template <class S = EventTrigger_CustomValueConditional>
    S* MakeSender(std::string condition) {
        return MakeSender<S>(std::move(condition), [](S&) {});
    }

    GameEventData* bell = MakeEvent("Bell");
};

TEST_F(ConditionalSenderTest, WithoutOnceItRunsAgainOnEveryChangeWhileTheConditionHolds) {
    MakeSender("A==1");
    EXPECT_TRUE(deliveries.empty());
    CustomValues::SetCustomValue("A", 1);
    // B is not part of the condition, yet each change to it re-checks the sender while A is still
    // 1. One send for A and two for B make 3; once A is 2, a change to B sends nothing.
    CustomValues::SetCustomValue("B", 5);
    CustomValues::SetCustomValue("B", 6);
    EXPECT_EQ(deliveries.size(), 3u);
    CustomValues::SetCustomValue("A", 2);
    CustomValues::SetCustomValue("B", 7);
    EXPECT_EQ(deliveries.size(), 3u);
}

TEST_F(ConditionalSenderTest, WithOnceItRunsOnceForItsLifeEvenAcrossTheReturnToTheMenu) {
    auto* sender = MakeSender("A==1", [](auto& s) { s.SetOnlyTriggerOnce(true); });
    CustomValues::SetCustomValue("A", 1);
    EXPECT_TRUE(sender->triggered());
    CustomValues::QuitReceived();  // the menu clears the store
    // The cleared store makes this a fresh change to a value that meets the condition, so only the
    // sender's own memory of having run keeps the count at 1.
    CustomValues::SetCustomValue("A", 1);
    CustomValues::SetCustomValue("B", 1);
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(ConditionalSenderTest, TheStartCheckAndTheChangeCheckEachFollowTheirSwitch) {
    // Set before the sender exists, so no change is left for it to hear and the one delivery must
    // come from the start check.
    CustomValues::SetCustomValue("A", 1);
    MakeSender("A==1");
    EXPECT_EQ(deliveries.size(), 1u) << "checks on start by default";
    deliveries.clear();
    // With both switches off the second sender has no occasion to check, though its condition
    // holds the whole time.
    MakeSender("A==1", [](auto& s) {
        s.SetCheckOnStart(false);
        s.SetCheckOnValueChange(false);
    });
    CustomValues::SetCustomValue("C", 1);
    EXPECT_EQ(deliveries.size(), 1u) << "only the first sender heard the change";
}

TEST_F(ConditionalSenderTest, AfterStartTheChangeSwitchSubscribesAtOnceAndTheStartSwitchIsRefused) {
    auto* sender = MakeSender("A==1", [](auto& s) { s.SetCheckOnValueChange(false); });
    // Turning the switch on after the start subscribes right away, so the next change is heard.
    // Turning it off again below drops the subscription, and the change to B goes unheard although
    // A is still 1.
    sender->SetCheckOnValueChange(true);
    CustomValues::SetCustomValue("A", 1);
    EXPECT_EQ(deliveries.size(), 1u);
    sender->SetCheckOnValueChange(false);
    CustomValues::SetCustomValue("B", 1);
    EXPECT_EQ(deliveries.size(), 1u);

    sender->SetCheckOnStart(false);
    EXPECT_EQ(log.Count(LogLevel::Error, "SetCheckOnStart after it started is refused"), 1);
}

TEST_F(ConditionalSenderTest, AnEmptyConditionHoldsAndAMalformedOneNeverDoes) {
    MakeSender("");
    EXPECT_EQ(deliveries.size(), 1u);
    deliveries.clear();
    // Cleared so that the errors counted below can only come from the malformed condition. The
    // count is a lower bound because the condition is checked both at start and by PerformCheck.
    log.Clear();
    auto* broken = MakeSender("A==one");
    broken->PerformCheck();
    EXPECT_FALSE(broken->triggered());
    EXPECT_GE(log.Count(LogLevel::Error), 1);
}

TEST_F(ConditionalSenderTest, AListThatKeepsChangingValuesIsCutWithAnErrorInsteadOfRecursingForEver) {
    GameEventData* count = MakeEvent("Count");
    // Each delivery changes a value, which re-checks the sender, which sends again from inside the
    // change. With an empty condition that holds every time, nothing but the nesting limit ends
    // the chain.
    GameEventManager::AddListener(count, GameEventManager::Handler([](const GameEventInfo&) {
                                      CustomValues::AddToCustomValue("Loops", 1);
                                  }));
    MakeSender("", [&](auto& s) { s.SetTriggers({Send(count)}); });
    EXPECT_EQ(CustomValues::GetCustomValue("Loops"), 1) << "the start check runs before it listens";
    // The start check added 1. This change sets off kMaxNestedChecks nested sends before the cut,
    // and the second change adds the same number again, which shows the depth count returns to
    // zero between chains.
    CustomValues::SetCustomValue("Other", 1);
    EXPECT_EQ(CustomValues::GetCustomValue("Loops"),
              1 + EventTrigger_CustomValueConditional::kMaxNestedChecks);
    EXPECT_EQ(log.Count(LogLevel::Error, "the chain is cut"), 1);
    CustomValues::SetCustomValue("Other", 2);  // a later change starts a fresh chain
    EXPECT_EQ(CustomValues::GetCustomValue("Loops"),
              1 + 2 * EventTrigger_CustomValueConditional::kMaxNestedChecks);
    EXPECT_EQ(log.Count(LogLevel::Error, "the chain is cut"), 2);
}

TEST_F(ConditionalSenderTest, TheMissionVariantRequiresTheMissionStateAndRechecksOnMissionEvents) {
    // Wants no mission running, so it sends on start and the same empty log then keeps the
    // in-mission sender silent.
    auto* outside =
        MakeSender<EventTrigger_CustomValueAndMissionState>("", [](auto& s) { s.SetInMission(false); });
    EXPECT_EQ(deliveries.size(), 1u) << "no mission runs";
    deliveries.clear();
    auto* inside =
        MakeSender<EventTrigger_CustomValueAndMissionState>("", [](auto& s) { s.SetInMission(true); });
    EXPECT_TRUE(deliveries.empty());
    EXPECT_FALSE(inside->ConditionsMet());

    auto* mission = engine::Assets::Create<MissionData>("Errand");
    // Replacing the log reverses both answers: the in-mission sender now sends, while the other
    // one's condition stops holding.
    Missions::ReplaceAllMissions({{mission, Missions::MissionState::InProgress, false}});
    EXPECT_TRUE(inside->triggered()) << "the replaced log re-checks";
    EXPECT_TRUE(inside->ConditionsMet());
    EXPECT_FALSE(outside->ConditionsMet());
    deliveries.clear();
    // The events are raised directly while the log still holds a mission in progress, so the
    // in-mission sender passes its check all three times.
    Missions::missionStartEvent().Invoke(mission);
    Missions::missionQuitEvent().Invoke(mission);
    Missions::missionFailEvent().Invoke(mission);
    EXPECT_EQ(deliveries.size(), 3u) << "only the in-mission sender, once per mission event";
}

}  // namespace
