/*
 * Checks the event bus: who receives a raised event and in what order, and how trigger lists send
 * their events over time. Invoke calls the subscribed handlers directly, before it returns, so
 * nested sends finish first. Execute walks a list whose delays add up, keeps its own copy of the
 * triggers and calls an optional callback after the last send. Tests subscribe recorders through
 * the fixture, step simulated time and compare the recorded names, times and payloads. Many of
 * them destroy an asset, an owner or a target part-way to pin down what a running list or raise
 * may still touch.
 */
#include "foundation/gameevents/game_event_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/game_time.h"
#include "game_events_fixture.h"
#include "progression/application_config_data.h"
#include "support/printers.h"

namespace {

using Corvo::Common::GameEvents::TimeType;
using engine::LogLevel;
using ::testing::ElementsAre;
using veyran::testing::PrintTo;

class GameEventManagerTest : public veyran::testing::GameEventsTest {};

// A listener component whose handler can be skipped once it is destroyed.
class Listening : public engine::Component {
public:
    void Received(const Corvo::Common::GameEvents::GameEventInfo&) { ++calls; }
    int calls = 0;
};

// A component that holds a trigger list, as designers' components do.
class ListHolder : public engine::Component {
public:
    Corvo::Common::GameEvents::GameEventTriggerList triggers;
};

// ---- subscriptions and delivery -----------------------------------------------------------------

TEST_F(GameEventManagerTest, HandlersRunAtOnceInSubscriptionOrderWithOnePayload) {
    // No frame is stepped in this test, so both deliveries must have happened inside Invoke.
    GameEventData* event = MakeEvent("Open");
    Record(event, "first");
    Record(event, "second");
    GameEventInfo payload;
    payload.PutString("Door", "north");
    GameEventManager::Invoke(event, payload);
    EXPECT_THAT(Listeners(), ElementsAre("first", "second"));
    EXPECT_EQ(deliveries[1].payload.GetString("Door"), "north");
}

TEST_F(GameEventManagerTest, HandlerSubscribedTwiceReceivesEachSendOnce) {
    GameEventData* event = MakeEvent("Open");
    engine::GameObject* object = engine::GameObject::Create("Receiver");
    auto* listening = object->AddComponent<Listening>();
    GameEventManager::AddListener(event, listening, &Listening::Received);
    // The same component and member function make the same handler, so this second subscription
    // adds nothing and one send gives one call.
    GameEventManager::AddListener(event, listening, &Listening::Received);
    GameEventManager::Invoke(event, nullptr);
    EXPECT_EQ(listening->calls, 1);
}

TEST_F(GameEventManagerTest, SendBeforeTheFirstSubscriberIsNeverDelivered) {
    GameEventData* event = MakeEvent("Open");
    // Nothing is queued for later subscribers, and a raise that nobody hears is not an error, as
    // the clear log confirms.
    GameEventManager::Invoke(event, nullptr);
    Record(event, "late");
    StepFrames(2);
    EXPECT_TRUE(deliveries.empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(GameEventManagerTest, EventsAreTheirAssetsNotTheirNames) {
    GameEventData* first = MakeEvent("Open");
    // Shares its name with the first asset but is a separate event. Matching by name would deliver
    // to "twin" as well.
    GameEventData* twin = MakeEvent("Open");
    Record(first, "first");
    Record(twin, "twin");
    Send(first).Trigger(true);
    Send(first).Trigger(true);
    EXPECT_THAT(Listeners(), ElementsAre("first", "first"));
}

TEST_F(GameEventManagerTest, HandlersOfDestroyedOwnersAreSkippedAndRemovedOnesNeverCalled) {
    GameEventData* event = MakeEvent("Open");
    engine::GameObject* object = engine::GameObject::Create("Receiver");
    auto* doomed = object->AddComponent<Listening>();
    GameEventManager::AddListener(event, doomed, &Listening::Received);
    // Kept in a variable because removal has to be given the same handler that was subscribed.
    GameEventManager::Handler recorder([this](const GameEventInfo& info) {
        deliveries.push_back({"removed", 0, info});
    });
    GameEventManager::AddListener(event, recorder);
    Record(event, "kept");
    // The component's handler is never unsubscribed by hand. The bus has to notice that its owner
    // is gone and skip it, or the call would reach a destroyed component.
    engine::DestroyImmediate(object);
    GameEventManager::RemoveListener(event, recorder);
    GameEventManager::Invoke(event, nullptr);
    EXPECT_THAT(Listeners(), ElementsAre("kept"));
}

// Scenes make their event assets anew each time they are built: the bus drops the events of assets
// that are gone instead of keeping one for every asset ever subscribed to, and keeps a raise safe
// when its own asset is unloaded by a listener that subscribes elsewhere.
TEST_F(GameEventManagerTest, EventsOfUnloadedAssetsAreDroppedAsTheBusGrows) {
    GameEventData* kept = MakeEvent("Kept");
    Record(kept, "kept");
    // Each pass leaves a subscription whose asset is gone. Without dropping them the bus would
    // hold over 1000 events; the limit of 128 is a bound and not an exact count, so dead events
    // may linger for a while.
    for (int i = 0; i < 1000; ++i) {
        GameEventData* passing = MakeEvent("Passing");
        GameEventManager::AddListener(passing, GameEventManager::Handler([](const GameEventInfo&) {}));
        engine::Assets::Unload(passing);
    }
    EXPECT_LE(GameEventManager::subscribedEventCount(), 128u);

    GameEventData* doomed = MakeEvent("Doomed");
    // Unloads the very event being raised, then subscribes to 200 new ones, more than the bound
    // above, so that dead events are swept while this raise is still going through its handlers.
    // The second handler must run all the same.
    GameEventManager::AddListener(doomed, GameEventManager::Handler([this, doomed](const GameEventInfo&) {
                                      engine::Assets::Unload(doomed);
                                      for (int i = 0; i < 200; ++i)
                                          GameEventManager::AddListener(
                                              MakeEvent("Late"),
                                              GameEventManager::Handler([](const GameEventInfo&) {}));
                                  }));
    Record(doomed, "doomed, second");
    GameEventManager::Invoke(doomed, nullptr);
    // The live event has to come through all the sweeping with its subscription intact.
    GameEventManager::Invoke(kept, nullptr);
    EXPECT_THAT(Listeners(), ElementsAre("doomed, second", "kept"));
}

TEST_F(GameEventManagerTest, NestedSendsRunDepthFirst) {
    GameEventData* outer = MakeEvent("Outer");
    GameEventData* inner = MakeEvent("Inner");
    Record(outer, "outer 1");
    // Invoke returns only after the inner event's handlers have run, so "inner" is recorded before
    // the outer raise moves on to its next handler.
    GameEventManager::AddListener(outer, GameEventManager::Handler([inner](const GameEventInfo&) {
                                      GameEventManager::Invoke(inner, nullptr);
                                  }));
    Record(outer, "outer 2");
    Record(inner, "inner");
    GameEventManager::Invoke(outer, nullptr);
    EXPECT_THAT(Listeners(), ElementsAre("outer 1", "inner", "outer 2"));
}

TEST_F(GameEventManagerTest, RaiseWithoutPayloadReachesHandlersAsAnEmptyPayload) {
    GameEventData* event = MakeEvent("Quit");
    Record(event, "receiver");
    // Handlers take a payload by reference and need no null check: a raise with none gives them an
    // empty one, where a missing bool reads as false.
    GameEventManager::Invoke(event, nullptr);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_FALSE(deliveries[0].payload.GetBool("titleScreen"));
}

TEST_F(GameEventManagerTest, SubscribingToOrRaisingNoEventLogsAnError) {
    // A null event is reported through the log in both calls, and the test carries on after each.
    GameEventManager::AddListener(nullptr, GameEventManager::Handler([](const GameEventInfo&) {}));
    GameEventManager::Invoke(nullptr, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot subscribe to no game event"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot raise no game event"));
}

// ---- trigger lists ------------------------------------------------------------------------------

TEST_F(GameEventManagerTest, EmptyListSendsNothingAndNeverRunsTheCallback) {
    bool called = false;
    // A caller that waits for the callback must handle an empty list itself, because the callback
    // does not come at once or in any later frame.
    GameEventManager::Execute(GameEventTriggerList{}, [&called] { called = true; });
    StepFrames(3);
    EXPECT_FALSE(called);
}

TEST_F(GameEventManagerTest, UndelayedListSendsInOrderAndRunsTheCallbackBeforeExecuteReturns) {
    GameEventData* a = MakeEvent("A");
    GameEventData* b = MakeEvent("B");
    Record(a, "a");
    Record(b, "b");
    GameEventTriggerList list{Send(a), Send(b), Send(a)};
    bool called = false;
    // The count inside the callback shows that it comes after the last send, and the check right
    // after Execute shows that it does not wait for a frame when no trigger has a delay.
    GameEventManager::Execute(list, [&] {
        called = true;
        EXPECT_EQ(deliveries.size(), 3u);
    });
    EXPECT_TRUE(called);
    EXPECT_THAT(Listeners(), ElementsAre("a", "b", "a"));
}

TEST_F(GameEventManagerTest, DelaysAddUpAlongTheList) {
    GameEventData* event = MakeEvent("Step");
    Record(event, "receiver");
    // Each delay counts from the send before it, so delays of 1, 0 and 2 s give sends at 1, 1 and
    // 3 s. The ints mark which trigger each delivery came from.
    GameEventTriggerList list{Send(event, 1), Send(event, 0), Send(event, 2)};
    list[0].ints = {{"n", 1}};
    list[1].ints = {{"n", 2}};
    list[2].ints = {{"n", 3}};
    bool called = false;
    GameEventManager::Execute(list, [&called] { called = true; });

    EXPECT_TRUE(deliveries.empty());
    StepSeconds(3.2f);
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_NEAR(deliveries[0].realTime, 1.0, 2 * kFrame);
    // Exact equality holds only if the zero delay costs no frame at all.
    EXPECT_EQ(deliveries[1].realTime, deliveries[0].realTime);  // the same frame
    EXPECT_NEAR(deliveries[2].realTime, 3.0, 2 * kFrame);
    EXPECT_EQ(deliveries[2].payload.GetInt("n"), 3);
    EXPECT_TRUE(called);
}

TEST_F(GameEventManagerTest, UnknownDelayTypeWaitsNothing) {
    GameEventData* event = MakeEvent("Step");
    Record(event, "receiver");
    // The value 2 matches neither clock. The 5 s are then ignored and the send happens inside
    // Execute, before any time is stepped.
    GameEventTriggerList list{Send(event, 5, static_cast<TimeType>(2))};
    GameEventManager::Execute(list);
    EXPECT_EQ(deliveries.size(), 1u);
}

struct FrozenCase {
    const char* name;
    TimeType type;
    double sentAt;  // real seconds after the call
};

class FrozenGameTimeListTest : public GameEventManagerTest,
                               public ::testing::WithParamInterface<FrozenCase> {};

// Game time stands still for the first 5 real seconds: a game-second delay waits them out, a
// real-second one does not.
TEST_P(FrozenGameTimeListTest, OnlyGameSecondDelaysStandStillWhileTimeIsFrozen) {
    engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
    GameTime::Initialize();
    GameEventData* event = MakeEvent("Step");
    Record(event, "receiver");
    auto freeze = std::make_unique<GameTimeFreeze>("Pause");
    GameTime::AddTimeFreeze(*freeze);
    StepFrames(1);  // the scale routine applies the freeze

    // Read after the freeze has taken hold, so the measured times count from a moment when game
    // time already stands still.
    const double start = engine::Time::unscaledTime();
    GameEventTriggerList list{Send(event, 1, GetParam().type)};
    GameEventManager::Execute(list);
    StepSeconds(5);
    freeze->Destroy();
    StepSeconds(2);

    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_NEAR(deliveries[0].realTime - start, GetParam().sentAt, 3 * kFrame);
}

// A delay of 1 game second waits out the 5 frozen seconds and then runs, 5 + 1 = 6 s after the
// call. A delay of 1 real second ends during the freeze, at 1 s.
INSTANTIATE_TEST_SUITE_P(Clocks, FrozenGameTimeListTest,
                         ::testing::Values(FrozenCase{"GameSeconds", TimeType::Scaled, 6.0},
                                           FrozenCase{"RealSeconds", TimeType::Unscaled, 1.0}),
                         veyran::testing::CaseName());

struct FailingCase {
    const char* name;
    bool repeatName;  // else: no event
    const char* error;
};

class FailingTriggerListTest : public GameEventManagerTest,
                               public ::testing::WithParamInterface<FailingCase> {};

// Covers two reasons a trigger cannot be sent. Either way the list stops for good at that trigger,
// so code that relies on the callback gets no sign of completion.
TEST_P(FailingTriggerListTest, TriggerThatCannotBeSentEndsTheListWithoutTheCallback) {
    GameEventData* event = MakeEvent("Step");
    Record(event, "receiver");
    // The first trigger goes out at once, the second fails when its half second is over, and the
    // third is never reached, which leaves exactly one delivery.
    GameEventTriggerList list{Send(event), Send(event, 0.5f), Send(event)};
    // Two ints of one name cannot both go into a payload, since the second put is refused. The
    // other case takes the event away instead.
    if (GetParam().repeatName)
        list[1].ints = {{"Count", 1}, {"Count", 2}};
    else
        list[1].gameEventData = nullptr;
    bool called = false;
    GameEventManager::Execute(list, [&called] { called = true; });
    StepSeconds(2);
    EXPECT_EQ(deliveries.size(), 1u);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingTriggerListTest,
                         ::testing::Values(FailingCase{"RepeatedName", true, "already holds an int value"},
                                           FailingCase{"NoEvent", false, "no game event"}),
                         veyran::testing::CaseName());

TEST_F(GameEventManagerTest, ListWhoseHolderIsDestroyedWhileItWaitsStillSendsEverything) {
    GameEventData* event = MakeEvent("Step");
    std::vector<engine::GameObject*> targets;  // as each send found it
    // The target is looked up while the event is being delivered, so the vector holds what a
    // handler would see at that moment.
    GameEventManager::AddListener(event, GameEventManager::Handler([&targets](const GameEventInfo& info) {
                                      targets.push_back(info.GetObject<engine::GameObject>("Target"));
                                  }));
    engine::GameObject* target = engine::GameObject::Create("Target");
    engine::GameObject* object = engine::GameObject::Create("Holder");
    auto* holder = object->AddComponent<ListHolder>();
    // Sends fall at 0, 1 and 2 s. The holder goes away right after the first, so the other two can
    // only come from the list's own copy of the triggers.
    holder->triggers = {Send(event), Send(event, 1), Send(event, 1)};
    holder->triggers[1].objects = {{"Target", target}};
    holder->triggers[2].objects = {{"Target", target}};
    bool called = false;
    GameEventManager::Execute(holder->triggers, [&called] { called = true; });
    engine::Destroy(object);
    StepSeconds(1.5f);
    // At 1.5 s the copy still names the target but cannot keep it alive. The result is null for
    // the first send, which names no target, then the object, then null again, with no error
    // logged.
    engine::Destroy(target);  // between the second send and the third
    StepSeconds(1);
    EXPECT_THAT(targets, ElementsAre(nullptr, target, nullptr));
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(GameEventManagerTest, DelayedSingleTriggerOfADestroyedHolderStillSends) {
    GameEventData* event = MakeEvent("Step");
    Record(event, "receiver");
    engine::GameObject* object = engine::GameObject::Create("Holder");
    auto* holder = object->AddComponent<ListHolder>();
    holder->triggers = {Send(event, 1, TimeType::Scaled)};
    holder->triggers[0].ints = {{"n", 4}};
    // Returns true although the send is still a second away. The trigger's data, including n, has
    // to outlive the holder that is destroyed on the next line.
    EXPECT_TRUE(holder->triggers[0].Trigger(true));
    engine::Destroy(object);
    StepSeconds(2);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].payload.GetInt("n"), 4);
}

struct CallbackOwnerCase {
    const char* name;
    bool destroyOwner;
};

class ListCallbackOwnerTest : public GameEventManagerTest,
                              public ::testing::WithParamInterface<CallbackOwnerCase> {};

// The callback is the only part of a running list that still reaches into its starter.
TEST_P(ListCallbackOwnerTest, CallbackRunsOnlyWhileItsOwnerLives) {
    GameEventData* event = MakeEvent("Step");
    Record(event, "receiver");
    engine::GameObject* object = engine::GameObject::Create("Starter");
    auto* owner = object->AddComponent<Listening>();
    bool called = false;
    // Binding the callback to a component lets the bus drop it when that component is gone. A
    // callback given without an owner has no such guard, so what it captures must outlive the
    // list.
    GameEventManager::Execute(GameEventTriggerList{Send(event, 1)},
                              GameEventManager::Callback(owner, [&called] { called = true; }));
    if (GetParam().destroyOwner) engine::Destroy(object);
    StepSeconds(1.5f);
    EXPECT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(called, !GetParam().destroyOwner);
}

INSTANTIATE_TEST_SUITE_P(Owners, ListCallbackOwnerTest,
                         ::testing::Values(CallbackOwnerCase{"OwnerDestroyed", true},
                                           CallbackOwnerCase{"OwnerAlive", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameEventManagerTest, ListKeepsRunningAfterTheComponentThatStartedItIsDestroyed) {
    GameEventData* event = MakeEvent("Step");
    Record(event, "receiver");
    GameEventTriggerList list{Send(event, 1)};
    engine::GameObject* starter = engine::GameObject::Create("Starter");
    // Execute receives only the list and no owner, so the send one second later happens whatever
    // becomes of the object.
    GameEventManager::Execute(list);
    engine::Destroy(starter);
    StepSeconds(1.5f);
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(GameEventManagerTest, TemporaryListIsKeptByTheRoutineUntilItEnds) {
    GameEventData* event = MakeEvent("Step");
    Record(event, "receiver");
    bool called = false;
    // The temporary is destroyed at the end of this statement, half a second before the first
    // send. A routine that only referred to it would read freed memory.
    GameEventManager::Execute(GameEventTriggerList{Send(event, 0.5f), Send(event, 0.5f)},
                              [&called] { called = true; });
    StepSeconds(1.2f);
    EXPECT_EQ(deliveries.size(), 2u);
    EXPECT_TRUE(called);
}

TEST_F(GameEventManagerTest, ListSendsWhatItHeldWhenItWasStarted) {
    GameEventData* event = MakeEvent("Step");
    Record(event, "receiver");
    GameEventTriggerList list{Send(event, 0.5f), Send(event, 0.5f)};
    list[0].ints = {{"n", 1}};
    list[1].ints = {{"n", 2}};
    GameEventManager::Execute(list);
    // These edits come after Execute and change a value, remove the second trigger and add a new
    // one. None of them shows in the result: two sends with n of 1 and 2, as the list stood when
    // it was started.
    list[0].ints[0].value = 10;
    list.erase(list.begin() + 1);
    list.push_back(Send(event));
    StepSeconds(1.2f);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].payload.GetInt("n"), 1);
    EXPECT_EQ(deliveries[1].payload.GetInt("n"), 2);
}

TEST_F(GameEventManagerTest, HandlerMayStartAListThatSendsWithinTheDelivery) {
    GameEventData* outer = MakeEvent("Outer");
    GameEventData* inner = MakeEvent("Inner");
    // The first trigger has no delay, so it is sent while the outer event is still being
    // delivered. The second waits 0.5 s and goes out long after that delivery has ended.
    GameEventTriggerList innerList{Send(inner), Send(inner, 0.5f)};
    GameEventManager::AddListener(outer, GameEventManager::Handler([&innerList](const GameEventInfo&) {
                                      GameEventManager::Execute(innerList);
                                  }));
    Record(outer, "outer");
    Record(inner, "inner");
    GameEventManager::Invoke(outer, nullptr);
    // The handler that starts the list was subscribed before the "outer" recorder, which is why
    // "inner" comes first.
    EXPECT_THAT(Listeners(), ElementsAre("inner", "outer"));
    StepSeconds(1);
    EXPECT_THAT(Listeners(), ElementsAre("inner", "outer", "inner"));
}

}  // namespace
