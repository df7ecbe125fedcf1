/*
 * Checks how custom values travel between the live store and their save chunk. A save copies the
 * store into two parallel lists, "keys" and "values", in store order; a load empties the store and
 * refills it pair by pair, warning where the lists don't fit together. Both directions are driven
 * by invoking the chunk's events. The store, the list of registered chunks and the loaded flag are
 * reached through static calls, so results are read there and not from the receiver.
 */
#include "progression/saving/event_receiver_saving.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "foundation/gameevents/custom_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;

// The game scene's receiver, with the chunk events raised by hand in place of the save system.
class EventReceiverSavingTest : public veyran::testing::RuntimeTest {
protected:
    // No frame is stepped after AddComponent, so the chunk has to be available as soon as the
    // component has been added.
    void SetUp() override {
        receiver = engine::GameObject::Create("Saving")->AddComponent<EventReceiver_Saving>();
        chunk = receiver->customValuesSaveChunk();
    }
    void Save() { chunk->chunkSaveEvent().Invoke(); }
    void Load() { chunk->chunkLoadEvent().Invoke(); }

    // Neither pointer is owned here; the last test destroys the receiver's object and must not use
    // them afterwards.
    EventReceiver_Saving* receiver = nullptr;
    SaveChunk* chunk = nullptr;
};

TEST_F(EventReceiverSavingTest, RegistersTheCustomValuesAndMissionsChunks) {
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->chunkID(), "customValues");
    EXPECT_EQ(receiver->missionsSaveChunk()->chunkID(), "missions");
    // Comparing whole vectors pins the order of registration too, custom values before missions,
    // and rules out a third chunk.
    EXPECT_EQ(Saving::cachedChunks(), (std::vector<SaveChunk*>{chunk, receiver->missionsSaveChunk()}));
}

TEST_F(EventReceiverSavingTest, SaveWritesKeysAndValuesInStoreOrderAndLoadRestoresThem) {
    CustomValues::SetCustomValue("Mission.Intro", 1);
    CustomValues::SetCustomValue("Boss.Phase", INT_MIN);
    // A key set to 0 is still an entry and must be saved, although an absent key also reads as 0.
    CustomValues::SetCustomValue("Door.Opened", 0);
    Save();
    EXPECT_EQ(chunk->savableValues().GetStringArray("keys")->values,
              (std::vector<std::string>{"Mission.Intro", "Boss.Phase", "Door.Opened"}));
    EXPECT_EQ(chunk->savableValues().GetIntArray("values")->values, (std::vector<int32_t>{1, INT_MIN, 0}));

    CustomValues::ClearAllValues();
    // Set after the save, so it must be gone after the load: loading replaces the store and does
    // not merge into it.
    CustomValues::SetCustomValue("Played.After.Save", 3);
    // Attached after the sets above, so it hears the load alone: one event for the whole load, not
    // one for each of the three restored keys.
    veyran::testing::EventRecorder events(CustomValues::valueUpdatedEvent());
    Load();
    EXPECT_EQ(events.count(), 1u);
    EXPECT_EQ(CustomValues::GetCustomValue("Boss.Phase"), INT_MIN);
    EXPECT_EQ(CustomValues::GetCustomValue("Played.After.Save"), 0);
    std::vector<std::string> order;
    for (const auto& entry : CustomValues::values()) order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<std::string>{"Mission.Intro", "Boss.Phase", "Door.Opened"}));
    EXPECT_TRUE(EventReceiver_Saving::hasLoadedSaveData());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(EventReceiverSavingTest, EmptyOrMissingListsGiveAnEmptyStore) {
    CustomValues::SetCustomValue("Stale", 1);
    // Nothing was saved, so the chunk has no lists; the load still clears "Stale" and sets the
    // flag.
    Load();
    EXPECT_TRUE(CustomValues::values().empty());
    EXPECT_TRUE(EventReceiver_Saving::hasLoadedSaveData());
}

TEST_F(EventReceiverSavingTest, MismatchedListsRestoreTheFirstPairsAndWarn) {
    chunk->savableValues().SetStringArray("keys", std::vector<std::string>{"A", "B", "C"});
    chunk->savableValues().SetIntArray("values", std::vector<int32_t>{1, 2});
    // Pairs are made by index up to the shorter list: A=1 and B=2 are restored, "C" has no value
    // and is dropped.
    Load();
    EXPECT_EQ(CustomValues::values().size(), 2u);
    EXPECT_EQ(CustomValues::GetCustomValue("B"), 2);
    EXPECT_FALSE(CustomValues::values().Contains("C"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "\"keys\" holds 3 entries, but \"values\" 2; only the first 2 entries of each are loaded"));

    // The other way round: one key and three values give A=7, with 8 and 9 dropped.
    chunk->savableValues().SetStringArray("keys", std::vector<std::string>{"A"});
    chunk->savableValues().SetIntArray("values", std::vector<int32_t>{7, 8, 9});
    Load();
    EXPECT_EQ(CustomValues::values().size(), 1u);
    EXPECT_EQ(CustomValues::GetCustomValue("A"), 7);
}

TEST_F(EventReceiverSavingTest, ARepeatedKeyKeepsItsFirstValueAndMissingListsAreNamed) {
    chunk->savableValues().SetStringArray("keys", std::vector<std::string>{"Door", "Boss", "Door"});
    chunk->savableValues().SetIntArray("values", std::vector<int32_t>{1, 2, 9});
    // "keys[2]" finds "Door" already set from index 0, so 9 is discarded and two entries remain.
    Load();
    EXPECT_EQ(CustomValues::GetCustomValue("Door"), 1);
    EXPECT_EQ(CustomValues::values().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "SaveChunk \"customValues\": \"keys[2]\" repeats \"Door\" (= 9); "
                             "the first, 1, is kept."));

    log.Clear();
    // Empties the chunk, so "keys" is truly missing here and not just an empty list.
    chunk->savableValues() = {};
    chunk->savableValues().SetIntArray("values", std::vector<int32_t>{4});
    Load();
    EXPECT_TRUE(CustomValues::values().empty());
    EXPECT_TRUE(EventReceiver_Saving::hasLoadedSaveData()) << "the world-scene change still hears of it";
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"keys\" is missing; every custom value starts unset."), 1);
}

TEST_F(EventReceiverSavingTest, NewReceiverClearsTheLoadedFlagAndADestroyedOneLeavesTheManager) {
    Load();
    ASSERT_TRUE(EventReceiver_Saving::hasLoadedSaveData());
    // Destroying the receiver must unregister both of its chunks, or the list would keep pointers
    // to a dead object's chunks.
    engine::DestroyImmediate(&receiver->gameObject());
    EXPECT_TRUE(Saving::cachedChunks().empty());
    engine::GameObject::Create("Saving")->AddComponent<EventReceiver_Saving>();
    // The flag is shared by all receivers; left set, it would make a new scene take an earlier
    // load for its own.
    EXPECT_FALSE(EventReceiver_Saving::hasLoadedSaveData());
}

}  // namespace
