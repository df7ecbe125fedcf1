/*
 * Exercises the game event receiver components from send to effect: a test builds a receiver,
 * invokes its event with a hand-filled payload, then checks scene objects, custom values or the
 * log. Receivers made through `Make` get their event and settings inside a creation batch, while
 * the teleport receiver finds its events through a global asset. Payload keys are plain strings
 * that must match what the receiver reads. A test's receivers share one event, so a single send
 * reaches them all and their effects add up.
 */
#include "foundation/gameevents/game_event_receiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/event_receiver_custom_value_assignment.h"
#include "foundation/gameevents/event_receiver_enable_object.h"
#include "foundation/gameevents/event_receiver_enable_object_by_id.h"
#include "foundation/gameevents/event_receiver_enable_whitebox.h"
#include "foundation/gameevents/event_receiver_instantiate.h"
#include "foundation/gameevents/event_receiver_start_multiple.h"
#include "foundation/gameevents/event_receiver_teleport_object.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "foundation/utility/scrivo.h"
#include "game_events_fixture.h"
#include "progression/saving/save_chunk.h"

namespace {

using engine::LogLevel;

class GameEventReceiverTest : public veyran::testing::GameEventsTest {
protected:
    // A receiver of type R on a new object, woken after `setUp` has set it up.
    template <class R, class SetUp>
    R* Make(GameEventData* event, SetUp setUp) {
        // The batch lives until the function returns, so the event and the changes made by `setUp`
        // are both in place before it closes. Without it the component could wake with no event
        // and report an error.
        engine::CreationBatch batch(world());
        R* receiver = engine::GameObject::Create("Receiver")->AddComponent<R>();
        receiver->SetGameEvent(event);
        setUp(*receiver);
        return receiver;
    }
    template <class R>
    R* Make(GameEventData* event) {
        return Make<R>(event, [](R&) {});
    }

    // Runs while the fixture is being constructed, after its bases, and GoogleTest builds a new
    // fixture for each test, so no test sees another's event.
    GameEventData* event = MakeEvent("Wiring/Poke");
};

TEST_F(GameEventReceiverTest, TheDebugSwitchLogsTheEventAndTheReceiverTypeInUpperCase) {
    // This receiver keeps its debug switch off but still listens, so the send below reaches two
    // receivers while just one may log.
    auto* quiet = Make<EventReceiver_CustomValueAssignment>(event);
    Make<EventReceiver_CustomValueAssignment>(event, [](auto& r) { r.SetDebugLog(true); });
    // The line can be built whatever the switch says; the switch only decides whether it is
    // logged. Both the event path and the type name are upper-cased.
    EXPECT_EQ(quiet->DebugLine(), "Event WIRING/POKE triggered of type EVENTRECEIVER_CUSTOMVALUEASSIGNMENT");

    // The line goes to the development logger under "GameEvents", shown once that tag is on.
    Corvo::Common::Utility::ScrivoSettings settings;
    settings.tags.push_back({"GameEvents", true, {0, 1, 0, 1}});
    Corvo::Common::Utility::Scrivo::settings() = settings;

    GameEventInfo payload;
    payload.PutString("Assignment", "Coins+=2");
    GameEventManager::Invoke(event, payload);
    // Two receivers act on this send, so a count of 2 would mean the quiet one had logged as well.
    EXPECT_EQ(log.Count(LogLevel::Message, "Event WIRING/POKE triggered of type"), 1)
        << "only the one switched on";
    EXPECT_EQ(log.Count(LogLevel::Message, "[GameEvents]"), 1) << "tagged for the development logger";
    // The value starts at 0 and each receiver adds 2, so 0 + 2 + 2 gives 4.
    EXPECT_EQ(CustomValues::GetCustomValue("Coins"), 4) << "both receivers act";
}

TEST_F(GameEventReceiverTest, AReceiverWithoutAnEventReportsItAndNeverReceives) {
    Make<EventReceiver_CustomValueAssignment>(nullptr);
    // The missing event is reported while the receiver is being made, before anything has been
    // sent.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    GameEventInfo payload;
    payload.PutString("Assignment", "Coins+=2");
    GameEventManager::Invoke(event, payload);
    // A value that was never assigned reads as 0, so this shows that the send reached no receiver.
    EXPECT_EQ(CustomValues::GetCustomValue("Coins"), 0);
}

TEST_F(GameEventReceiverTest, AssignmentReceiverAppliesTheTextAndReportsAMissingOne) {
    Make<EventReceiver_CustomValueAssignment>(event);
    GameEventInfo payload;
    payload.PutString("Assignment", "Door.Count++");
    GameEventManager::Invoke(event, payload);
    GameEventManager::Invoke(event, payload);
    EXPECT_EQ(CustomValues::GetCustomValue("Door.Count"), 2);
    // With no "Assignment" in the payload the receiver has no text to apply: it logs one error and
    // leaves the count at 2.
    GameEventManager::Invoke(event, GameEventInfo{});
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "an empty assignment is malformed";
    EXPECT_EQ(CustomValues::GetCustomValue("Door.Count"), 2);
}

TEST_F(GameEventReceiverTest, ADestroyedReceiverNoLongerActs) {
    auto* receiver = Make<EventReceiver_CustomValueAssignment>(event);
    GameEventInfo payload;
    payload.PutString("Assignment", "Coins+=1");
    GameEventManager::Invoke(event, payload);
    engine::Destroy(&receiver->gameObject());
    // Lets a frame pass so that the destruction has taken effect before the second send.
    StepFrames(1);
    GameEventManager::Invoke(event, payload);
    // Only the first send counts; a receiver that was still subscribed would have brought this to
    // 2.
    EXPECT_EQ(CustomValues::GetCustomValue("Coins"), 1);
}

TEST_F(GameEventReceiverTest, EnableObjectFollowsActiveAndAMissingFlagDeactivates) {
    Make<EventReceiver_EnableObject>(event);
    engine::GameObject* lamp = engine::GameObject::Create("Lamp");
    lamp->SetActive(false);
    // Passing nullopt leaves the "Active" key out altogether, which is a different payload from
    // one that holds false.
    auto send = [&](std::optional<bool> active) {
        GameEventInfo payload;
        payload.PutObject("GameObject", lamp);
        if (active) payload.PutBool("Active", *active);
        GameEventManager::Invoke(event, payload);
    };
    send(true);
    EXPECT_TRUE(lamp->activeSelf());
    // The lamp is active at this point, so the missing flag has something to change: it reads as
    // false and switches the lamp off.
    send(std::nullopt);
    EXPECT_FALSE(lamp->activeSelf());
    // Switches the lamp back on first, otherwise the explicit false that follows would prove
    // nothing.
    send(true);
    send(false);
    EXPECT_FALSE(lamp->activeSelf());

    GameEventInfo none;
    none.PutBool("Active", true);
    GameEventManager::Invoke(event, none);  // no object: nothing to do
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameEventReceiverTest, EnableObjectByIDActsOnlyOnItsIDAndIgnoresSendsWithoutItsObject) {
    engine::GameObject* bridge = engine::GameObject::Create("Bridge");
    auto* receiver = Make<EventReceiver_EnableObjectByID>(event, [&](auto& r) {
        r.SetID("Bridge.A");
        r.SetObject(bridge);
    });
    EXPECT_EQ(receiver->id(), "Bridge.A");
    auto send = [&](const char* id, bool active) {
        GameEventInfo payload;
        payload.PutString("ID", id);
        payload.PutBool("Active", active);
        GameEventManager::Invoke(event, payload);
    };
    // The bridge starts active, so a receiver that ignored the ID would switch it off here.
    send("Bridge.B", false);
    EXPECT_TRUE(bridge->activeSelf());
    send("Bridge.A", false);
    EXPECT_FALSE(bridge->activeSelf());
    send("Bridge.A", true);
    EXPECT_TRUE(bridge->activeSelf());

    // This second receiver has a matching ID but no object. The send for "Bridge.C" reaches both
    // receivers: the first skips it because of the ID, the second because it has nothing to
    // switch, and neither logs an error.
    Make<EventReceiver_EnableObjectByID>(event, [](auto& r) { r.SetID("Bridge.C"); });
    send("Bridge.C", true);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameEventReceiverTest, InstantiatePrefersThePositionObjectThenThePositionAsset) {
    Make<EventReceiver_Instantiate>(event);
    engine::Prefab crate("Crate", [](engine::GameObject&) {});
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    marker->transform().SetPositionAndRotation({1, 2, 3}, engine::math::YawRotation(45));
    auto* place = engine::Assets::Create<PositionData>("Spot", engine::Vector3{-4, 0, 7}, 90.0f);

    // Carries both kinds of place, and the object must win: the crate is expected at (1, 2, 3)
    // with yaw 45, not at the asset's (-4, 0, 7) with yaw 90.
    GameEventInfo both;
    both.PutObject("Prefab", &crate);
    both.PutObject("PositionObject", marker);
    both.PutObject("Position", place);
    GameEventManager::Invoke(event, both);
    GameEventInfo assetOnly;
    assetOnly.PutObject("Prefab", &crate);
    assetOnly.PutObject("Position", place);
    GameEventManager::Invoke(event, assetOnly);
    // A prefab with no place at all creates nothing, which is why three sends leave only two
    // crates.
    GameEventInfo nowhere;
    nowhere.PutObject("Prefab", &crate);
    GameEventManager::Invoke(event, nowhere);

    std::vector<engine::GameObject*> made;
    // Matches on the start of the name, so a suffix added to an instance does no harm. The checks
    // below need the world to list objects in creation order: made[0] belongs to the first send
    // and made[1] to the second.
    for (const auto& object : world().objects())
        if (object->name().starts_with("Crate")) made.push_back(object.get());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(glm::distance(made[0]->transform().position(), engine::Vector3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(engine::math::YawOf(made[0]->transform().forward()), 45, 1e-3f);
    EXPECT_NEAR(glm::distance(made[1]->transform().position(), engine::Vector3(-4, 0, 7)), 0, 1e-5f);
    EXPECT_NEAR(engine::math::YawOf(made[1]->transform().forward()), 90, 1e-3f);

    // The reverse gap, a place without a prefab, is reported as an error.
    GameEventInfo noTemplate;
    noTemplate.PutObject("PositionObject", marker);
    GameEventManager::Invoke(event, noTemplate);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no template under \"Prefab\""));
}

TEST_F(GameEventReceiverTest, StartMultipleRunsItsListOnEverySend) {
    GameEventData* bell = MakeEvent("Bell");
    Record(bell, "bell");
    Make<EventReceiver_StartMultiple>(event, [&](auto& r) {
        // The list holds the same event twice, once immediate and once after half a second, so
        // each run adds one delivery now and one later.
        r.SetEventTriggers({Send(bell), Send(bell, 0.5f)});
    });
    GameEventManager::Invoke(event, GameEventInfo{});
    EXPECT_EQ(deliveries.size(), 1u);
    // 0.6 s passes the 0.5 s delay, so the delayed entry of the first run arrives and makes two.
    StepSeconds(0.6f);
    EXPECT_EQ(deliveries.size(), 2u);
    GameEventManager::Invoke(event, GameEventInfo{});
    // Only the immediate entry of the second run has arrived; its delayed one is still waiting
    // when the test ends.
    EXPECT_EQ(deliveries.size(), 3u);
}

TEST_F(GameEventReceiverTest, WhiteboxSwitchesOnAndItsChunkSavesAndRestoresTheState) {
    engine::GameObject* whitebox = engine::GameObject::Create("Whitebox");
    whitebox->SetActive(false);
    auto* receiver =
        Make<EventReceiver_EnableWhitebox>(event, [&](auto& r) { r.SetWhiteboxObject(whitebox); });
    SaveChunk* chunk = receiver->saveChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->chunkID(), "whitebox");

    // Invoking the save event makes the receiver write the object's current state into the chunk;
    // switching the object does not update the chunk by itself.
    chunk->chunkSaveEvent().Invoke();
    EXPECT_FALSE(chunk->savableValues().GetBool("whiteboxEnabled"));
    GameEventManager::Invoke(event, GameEventInfo{});
    EXPECT_TRUE(whitebox->activeSelf());
    chunk->chunkSaveEvent().Invoke();
    EXPECT_TRUE(chunk->savableValues().GetBool("whiteboxEnabled"));

    // Makes the scene disagree with the saved true, so the load has to act to pass the next check.
    whitebox->SetActive(false);
    chunk->chunkLoadEvent().Invoke();
    EXPECT_TRUE(whitebox->activeSelf()) << "the saved state comes back";
    // Edits the stored value directly, to show that loading follows the chunk in both directions
    // and does not simply switch the object on.
    chunk->savableValues().SetBool("whiteboxEnabled", false);
    chunk->chunkLoadEvent().Invoke();
    EXPECT_FALSE(whitebox->activeSelf());
}

TEST_F(GameEventReceiverTest, TeleportObjectMovesToAPositionAssetOrOntoAnotherObject) {
    // The asset and its two events must exist before the teleporter starts, because that is when
    // it subscribes to them. `Make` is not used, as it would assign a single event.
    auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    globals->teleportObjectToPositionEvent = MakeEvent("TeleportObjectToPosition");
    globals->teleportObjectToObjectEvent = MakeEvent("TeleportObjectToObject");
    engine::GameObject::Create("Teleporter")->AddComponent<EventReceiver_TeleportObject>();
    StepFrames(1);  // it subscribes when it starts

    engine::GameObject* box = engine::GameObject::Create("Box");
    // Starts the box with pitch and roll, so the check after the first teleport can tell a
    // replaced rotation from one that only had its yaw changed.
    box->transform().SetRotation(engine::math::Euler(30, 10, 5));
    auto* place = engine::Assets::Create<PositionData>("Spot", engine::Vector3{5, 1, -2}, 180.0f);
    GameEventInfo toPosition;
    toPosition.PutObject("TeleportedObject", box);
    toPosition.PutObject("Position", place);
    GameEventManager::Invoke(globals->teleportObjectToPositionEvent.Get(), toPosition);
    EXPECT_NEAR(glm::distance(box->transform().position(), engine::Vector3(5, 1, -2)), 0, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(box->transform().rotation(), engine::math::YawRotation(180))), 1, 1e-5f)
        << "a pure yaw: the old pitch and roll are gone";

    engine::GameObject* target = engine::GameObject::Create("Target");
    // The 20 degree roll matters: moving onto an object copies its full rotation, whereas a
    // position asset supplies just a yaw.
    target->transform().SetPositionAndRotation({0, 3, 9}, engine::math::Euler(0, 270, 20));
    GameEventInfo toObject;
    toObject.PutObject("TeleportedObject", box);
    toObject.PutObject("PositionObject", target);
    GameEventManager::Invoke(globals->teleportObjectToObjectEvent.Get(), toObject);
    EXPECT_NEAR(glm::distance(box->transform().position(), engine::Vector3(0, 3, 9)), 0, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(box->transform().rotation(), target->transform().rotation())), 1, 1e-5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
