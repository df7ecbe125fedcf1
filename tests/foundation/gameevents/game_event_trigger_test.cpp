/*
 * Checks how a trigger turns its lists of named values into a payload and when it sends that
 * payload. `Trigger` returns whether the send was accepted, which for a delayed send comes before
 * delivery; the fixture's `deliveries` shows what arrived. Tests with a delay therefore step the
 * runtime clock past it before they look. Failures such as a missing event or a repeated name give
 * false and an error in the log.
 */
#include "foundation/gameevents/game_event_trigger.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "game_events_fixture.h"
#include "support/printers.h"

namespace {

using Corvo::Common::GameEvents::BoolIDPair;
using Corvo::Common::GameEvents::FloatIDPair;
using Corvo::Common::GameEvents::FMODEventIDPair;
using Corvo::Common::GameEvents::IntIDPair;
using Corvo::Common::GameEvents::ObjectIDPair;
using Corvo::Common::GameEvents::ObjectIDTypePair;
using Corvo::Common::GameEvents::StringIDPair;
using Corvo::Common::GameEvents::SupportedObjectType;
using engine::LogLevel;
using veyran::testing::PrintTo;

class GameEventTriggerTest : public veyran::testing::GameEventsTest {};

TEST_F(GameEventTriggerTest, NewTriggerHasNoEventNoDelayAndRealTime) {
    GameEventTrigger trigger;
    EXPECT_EQ(trigger.gameEventData, nullptr);
    EXPECT_EQ(trigger.delay, 0.0f);
    EXPECT_EQ(trigger.delayType, TimeType::Unscaled);
    // A new trigger holds no pairs of any kind, so fired with an event it would carry an empty
    // payload.
    EXPECT_TRUE(trigger.bools.empty() && trigger.ints.empty() && trigger.floats.empty() &&
                trigger.strings.empty() && trigger.objects.empty() && trigger.fmodEvents.empty());
}

TEST_F(GameEventTriggerTest, PayloadCarriesEveryPairUnderItsKind) {
    GameEventData* event = MakeEvent("Spawn");
    Record(event, "receiver");
    engine::GameObject* spawnPoint = engine::GameObject::Create("SpawnPoint");
    GameEventTrigger trigger = Send(event);
    trigger.bools = {{"Enable", true}};
    trigger.ints = {{"Count", 3}};
    trigger.floats = {{"Distance", 2.5f}};
    trigger.strings = {{"SceneName", "Overworld"}};
    trigger.objects = {{"PositionObject", spawnPoint}};
    trigger.fmodEvents = {{"Sound", "event:/SFX/Spawn"}};

    // `Send` leaves the delay at 0, so the payload arrives within this call even though delays are
    // enabled, and no time has to pass before the checks.
    EXPECT_TRUE(trigger.Trigger(true));

    ASSERT_EQ(deliveries.size(), 1u);
    const GameEventInfo& payload = deliveries[0].payload;
    EXPECT_TRUE(payload.GetBool("Enable"));
    EXPECT_EQ(payload.GetInt("Count"), 3);
    EXPECT_EQ(payload.GetFloat("Distance"), 2.5f);
    EXPECT_EQ(payload.GetString("SceneName"), "Overworld");
    EXPECT_EQ(payload.GetObject<engine::GameObject>("PositionObject"), spawnPoint);
    EXPECT_EQ(payload.GetFMODEvent("Sound"), "event:/SFX/Spawn");
}

TEST_F(GameEventTriggerTest, TriggerWithoutPairsDeliversAnEmptyPayload) {
    GameEventData* event = MakeEvent("Ping");
    Record(event, "receiver");
    Send(event).Trigger(true);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].payload.ints().empty());
    // Asking for a name the payload does not hold gives 0 and not a failure, so a receiver cannot
    // tell a missing int from a sent 0.
    EXPECT_EQ(deliveries[0].payload.GetInt("Count"), 0);
}

// One row of the delay table: the trigger's delay in seconds, the flag passed to `Trigger`, and
// whether the delivery must happen inside that call.
struct DelayCase {
    const char* name;
    float delay;
    bool useDelay;
    bool sentAtOnce;
};

class TriggerDelayTest : public GameEventTriggerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TriggerDelayTest, SendsAtOnceOnlyBelowTheMinimumDelayOrWithoutUsingIt) {
    const DelayCase& c = GetParam();
    GameEventData* event = MakeEvent("Delayed");
    Record(event, "receiver");
    GameEventTrigger trigger = Send(event, c.delay);
    trigger.Trigger(c.useDelay);
    EXPECT_EQ(deliveries.size(), c.sentAtOnce ? 1u : 0u);
    // One frame is enough for the 0.001 s case to arrive. For the cases sent at once the total
    // must stay at 1, which shows that nothing was queued as well.
    StepFrames(1);
    EXPECT_EQ(deliveries.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Delays, TriggerDelayTest,
                         ::testing::Values(DelayCase{"JustBelowMinimum", 0.0009f, true, true},
                                           DelayCase{"AtMinimum", 0.001f, true, false},
                                           DelayCase{"LongDelayNotUsed", 5.0f, false, true}),
                         veyran::testing::CaseName());

TEST_F(GameEventTriggerTest, EachDelayedSendCarriesTheValuesItWasFiredWith) {
    GameEventData* event = MakeEvent("CoinsGain");
    Record(event, "receiver");
    GameEventTrigger trigger = Send(event, 1.0f);
    trigger.ints = {{"Coins", 5}};
    EXPECT_TRUE(trigger.Trigger(true));
    // Changes the trigger while the first send is still waiting. The payload was filled when
    // `Trigger` was called, so that send keeps its 5 and the next one takes 50.
    trigger.ints[0].value = 50;
    EXPECT_TRUE(trigger.Trigger(true));
    // Set after both sends, so 500 must not show up in either delivery.
    trigger.ints[0].value = 500;
    StepSeconds(1.1f);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].payload.GetInt("Coins"), 5);
    EXPECT_EQ(deliveries[1].payload.GetInt("Coins"), 50);
}

TEST_F(GameEventTriggerTest, DelayedSendOutlivesATriggerThatWentOutOfScope) {
    GameEventData* event = MakeEvent("Spawn");
    Record(event, "receiver");
    engine::GameObject* spawnPoint = engine::GameObject::Create("SpawnPoint");
    {
        // The inner scope destroys the trigger while its send waits, so the waiting send has to
        // own its event reference and payload.
        GameEventTrigger trigger = Send(event, 1.0f, TimeType::Scaled);
        trigger.strings = {{"SceneName", "Overworld"}};
        trigger.objects = {{"PositionObject", spawnPoint}};
        EXPECT_TRUE(trigger.Trigger(true));
    }
    // The waiting payload still names this object. By delivery it is gone, and the lookup must
    // give null and not a stale pointer, while the string arrives unharmed.
    engine::Destroy(spawnPoint);
    StepSeconds(1.1f);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].payload.GetString("SceneName"), "Overworld");
    EXPECT_EQ(deliveries[0].payload.GetObject<engine::GameObject>("PositionObject"), nullptr);
}

TEST_F(GameEventTriggerTest, RepeatedNameWithinOneKindSendsNothingAndLogsAnError) {
    GameEventData* event = MakeEvent("GainItem");
    Record(event, "receiver");
    GameEventTrigger trigger = Send(event);
    // The second "Count" is refused and the whole send is dropped with it: the receiver does not
    // even get the first pair's 1.
    trigger.ints = {{"Count", 1}, {"Count", 2}};
    EXPECT_FALSE(trigger.Trigger(true));
    EXPECT_TRUE(deliveries.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already holds an int value named \"Count\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "send of game event \"GainItem\" was dropped"));
}

TEST_F(GameEventTriggerTest, SameNameUnderTwoKindsIsNoConflict) {
    GameEventData* event = MakeEvent("Toggle");
    Record(event, "receiver");
    GameEventTrigger trigger = Send(event);
    // Names have to be unique only within a kind, so the bool and the int are stored side by side
    // and read back separately.
    trigger.bools = {{"Value", true}};
    trigger.ints = {{"Value", 7}};
    EXPECT_TRUE(trigger.Trigger(true));
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].payload.GetBool("Value"));
    EXPECT_EQ(deliveries[0].payload.GetInt("Value"), 7);
}

TEST_F(GameEventTriggerTest, TriggerWithoutAnEventFailsAtOnceEvenWhenDelayed) {
    for (float delay : {0.0f, 1.0f}) {
        // Empties the log for each delay, so the entry count below covers this round alone.
        log.Clear();
        GameEventTrigger trigger(nullptr, delay);
        EXPECT_FALSE(trigger.Trigger(true)) << "delay " << delay;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "a trigger with no game event was fired"))
            << "delay " << delay;
        // Steps past the longer delay of 1 s. A send queued in spite of the missing event would
        // come due here and add a second entry.
        StepSeconds(1.5f);
        EXPECT_EQ(log.entries().size(), 1u) << "delay " << delay;  // no second report from a waiting send
    }
}

TEST_F(GameEventTriggerTest, TriggerOfAnUnloadedEventCountsAsHavingNone) {
    GameEventData* event = MakeEvent("Gone");
    GameEventTrigger trigger = Send(event);
    // The trigger was built with a valid event and is left holding a reference to an unloaded one.
    // From here on `event` must not be dereferenced.
    runtime->assets().Unload(event);
    EXPECT_FALSE(trigger.Trigger(true));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no game event"));
}

TEST_F(GameEventTriggerTest, ClearOldCacheKeepsOnlyDeclaredNamesOfEachKind) {
    GameEventData* event = MakeEvent("GainItem");
    // The event declares one int and one object and no bools; these declarations decide which of
    // the trigger's pairs survive.
    event->eventInts = {"Count"};
    event->eventObjects = {{"Item", SupportedObjectType::Item}};
    GameEventTrigger trigger = Send(event);
    trigger.ints = {{"Count", 3}, {"Amount", 5}};
    trigger.bools = {{"Enable", true}};
    // The object kind is not compared: a declared name stays whatever its object is.
    trigger.objects = {{"Item", nullptr}, {"Prefab", nullptr}};

    // Drops the int "Amount", the bool "Enable" and the object "Prefab", none of which the event
    // declares. The pairs that stay keep their values, so "Count" is still 3.
    trigger.ClearOldCache();

    ASSERT_EQ(trigger.ints.size(), 1u);
    EXPECT_EQ(trigger.ints[0].id, "Count");
    EXPECT_EQ(trigger.ints[0].value, 3);
    EXPECT_TRUE(trigger.bools.empty());
    ASSERT_EQ(trigger.objects.size(), 1u);
    EXPECT_EQ(trigger.objects[0].id, "Item");
}

}  // namespace
