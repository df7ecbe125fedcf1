/*
 * Checks how taken pickups are remembered: taking one through its trigger records its id, writes
 * the collectables chunk and removes the object. The fixture puts real pickups into the world,
 * while other tests call the collecting code directly or load a prepared chunk. Expectations
 * compare three places that can differ: the standing objects, the set of ids in memory and the ids
 * in the stored chunk. Destroyed pickups are noticed through references that turn false, usually
 * after one more frame.
 */
#include "progression/economy/collectable_saving.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/storage.h"
#include "foundation/flow/quitting.h"
#include "progression/economy/progress_fixture.h"
#include "progression/economy/trigger_object_collectable.h"
#include "support/event_recorder.h"

namespace {

using engine::LogLevel;

class CollectablesTest : public veyran::testing::ProgressTest {
protected:
    void StartManagers() override { CollectableSaving::Initialize(); }

    // A pickup standing in the world, started.
    engine::Ref<engine::GameObject> Pickup(const std::string& id, bool voiceLine = false) {
        engine::GameObject* object = engine::GameObject::Create("Pickup " + id);
        auto* pickup = object->AddComponent<TriggerObject_Collectable>();
        pickup->SetUniqueID(id);
        pickup->SetTriggerVOClip(voiceLine);
        engine::Ref<engine::GameObject> ref(object);  // taken first: a recorded pickup goes as it starts
        StepFrames(1);
        return ref;
    }
    static void Take(const engine::Ref<engine::GameObject>& object) {
        object->GetComponent<TriggerObject_Collectable>()->TriggerAction(nullptr);
    }
    std::vector<std::string> StoredCollected() const { return StoredIDs("collectables", "collectableIDs"); }
};

TEST_F(CollectablesTest, ATakenPickupIsRecordedSavedAndNeverOfferedAgainAfterAReload) {
    veyran::testing::EventRecorder<> voice(TriggerObject_Collectable::collectableCollectedEvent());
    auto shell = Pickup("shell", true);
    Take(shell);
    StepFrames(1);
    EXPECT_FALSE(shell);
    EXPECT_EQ(voice.count(), 1u);
    EXPECT_EQ(StoredCollected(), std::vector<std::string>{"shell"});

    RelaunchAndLoad(&CollectableSaving::saveChunk);
    EXPECT_TRUE(CollectableSaving::IsCollected("shell"));
    // Pickup steps a frame before it returns, so the recorded object is already gone and the
    // reference comes back empty.
    auto again = Pickup("shell");
    EXPECT_FALSE(again) << "a recorded pickup goes as it starts";
    EXPECT_TRUE(Pickup("other"));
}

// Both pickups have started before the slot loads, so the check made at their start is already
// behind them. The load itself has to remove the recorded one.
TEST_F(CollectablesTest, PickupsStandingWhenASlotLoadsGoIfTheSlotHasThem) {
    auto shell = Pickup("shell");
    auto stone = Pickup("stone");
    LoadStored(*CollectableSaving::saveChunk(),
               [](SaveChunk::SavableValues& v) { v.SetStringArray("collectableIDs", {"shell"}); });
    StepFrames(1);
    EXPECT_FALSE(shell);
    EXPECT_TRUE(stone);
}

// An empty id cannot be recorded, so the second pickup without one still stands after its start.
// The voice line is switched on for both, yet no event is raised.
TEST_F(CollectablesTest, APickupWithoutAnIdIsTakenAnewAndNeverComments) {
    veyran::testing::EventRecorder<> voice(TriggerObject_Collectable::collectableCollectedEvent());
    auto first = Pickup("", true);
    Take(first);
    StepFrames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(Pickup("", true)) << "a reload brings it back";
    EXPECT_TRUE(voice.empty());
    EXPECT_TRUE(CollectableSaving::collected().empty());
}

// The second Collect adds no member but still saves, giving two saves for one id. The empty id is
// logged as an error and leaves the count at two.
TEST_F(CollectablesTest, CollectingTwiceKeepsOneMemberAndSavesEachTime) {
    int saves = 0;
    CollectableSaving::saveChunk()->chunkSaveEvent().AddListener([&] { ++saves; });
    CollectableSaving::Collect("a");
    CollectableSaving::Collect("a");
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(CollectableSaving::collected().size(), 1u);
    CollectableSaving::Collect("");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "without an id"));
    EXPECT_EQ(saves, 2);
}

TEST_F(CollectablesTest, TheReturnToTheMenuForgetsAndLeavesTheSaveAlone) {
    CollectableSaving::Collect("a");
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_FALSE(CollectableSaving::IsCollected("a"));
    EXPECT_EQ(StoredCollected(), std::vector<std::string>{"a"});
}

// Of the four stored entries, the empty one at index 1 is dropped and the repeated "a" merges with
// the first, leaving "a" and "b".
TEST_F(CollectablesTest, BadStoredIdsAreWarnedAndTheRestKept) {
    LoadStored(*CollectableSaving::saveChunk(), [](SaveChunk::SavableValues& v) {
        v.SetStringArray("collectableIDs", {"a", "", "a", "b"});
    });
    EXPECT_EQ(CollectableSaving::collected().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"collectableIDs[1]\" is empty"));
    // The earlier warning also contains "collectableIDs", so without clearing the log the last
    // expectation would pass on the old message.
    log.Clear();
    LoadStored(*CollectableSaving::saveChunk(), [](SaveChunk::SavableValues& v) { v.SetInt("x", 1); });
    EXPECT_TRUE(CollectableSaving::collected().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "collectableIDs"));
}

TEST_F(CollectablesTest, ACrashDuringTheSaveLeavesTheEarlierRecordWhole) {
    ExpectEveryCrashLeavesOldOrNew(
        "collectables",
        [] {
            // Empties the set in memory first, so that the old record holds only "a". A "b" left
            // from an earlier round would make the old and new records alike.
            CollectableSaving::QuitReceived();
            CollectableSaving::Collect("a");
        },
        [] { CollectableSaving::Collect("b"); });
}

}  // namespace
