/*
 * Holds three static managers, Trinkets, Records and TreasureMaps, to the same rules: a keepsake
 * is owned once, saved when it is gained, emptied from memory on the return to the menu and
 * brought back by loading its chunk. Tests gain through the manager, then compare the owned list
 * by asset name and the stored array by database id. A trinket therefore has three distinct labels
 * here, "Trinket0", its own id "own-t0" and the database id "t0", so that using one for another
 * fails. The scene pickups and saves cut short by a crash are checked at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/flow/quitting.h"
#include "progression/economy/item_database.h"
#include "progression/economy/progress_fixture.h"
#include "progression/economy/record.h"
#include "progression/economy/record_database.h"
#include "progression/economy/records.h"
#include "progression/economy/treasure_maps.h"
#include "progression/economy/trinket.h"
#include "progression/economy/trinket_database.h"
#include "progression/economy/trinkets.h"
#include "support/event_recorder.h"

namespace {

using engine::LogLevel;
using Names = std::vector<std::string>;

// Trinkets, records and treasure maps over one save folder: three of each in their tables (the
// database ids differ from the assets' own ids), one of each without a row.
class KeepsakesTest : public veyran::testing::ProgressTest {
protected:
    // Appends to the vectors below without clearing them, so it must start with empty ones when it
    // runs again for a new launch.
    void MakeAssets() override {
        auto* trinketTable = engine::Assets::Create<TrinketDatabase>("TrinketDatabase");
        auto* recordTable = engine::Assets::Create<RecordDatabase>("RecordDatabase");
        auto* itemTable = engine::Assets::Create<ItemDatabase>("ItemDatabase");
        // The build function adds nothing, so a copy is a bare game object: enough to check scale
        // and rotation.
        model = engine::Assets::Create<engine::Prefab>("Model", [](engine::GameObject&) {});
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            auto* trinket = engine::Assets::Create<TrinketData>("Trinket" + n);
            trinket->id = "own-t" + n;
            trinket->meshPrefab = model;
            trinketTable->databaseEntries.push_back({"t" + n, trinket});
            trinkets.push_back(trinket);
            auto* record = engine::Assets::Create<RecordData>("Record" + n);
            record->id = "own-r" + n;
            recordTable->databaseEntries.push_back({"r" + n, record});
            records.push_back(record);
            auto* map = engine::Assets::Create<ItemData_TreasureMap>("Map" + n);
            // Maps have no table of their own; they share the item table with ordinary items. A
            // map id can therefore resolve to something that is not a map.
            itemTable->databaseEntries.push_back({"m" + n, map});
            maps.push_back(map);
        }
        // A plain item in the table the map ids are looked up in, used below as a stored map id of
        // the wrong kind.
        itemTable->databaseEntries.push_back({"sword", engine::Assets::Create<ItemData>("Sword")});
        unlistedTrinket = engine::Assets::Create<TrinketData>("Unlisted");
    }
    void StartManagers() override {
        Trinkets::Initialize();
        Records::Initialize();
        TreasureMaps::Initialize();
    }
    // The vectors are cleared first because MakeAssets appends: otherwise trinkets[0] would still
    // be the previous launch's asset. The helper gets the accessor of the trinket chunk and loads
    // that one; the other two chunks are fetched after it returns, from the managers of the new
    // launch.
    void RelaunchAll() {
        trinkets.clear();
        records.clear();
        maps.clear();
        RelaunchAndLoad(&Trinkets::saveChunk);
        Saving::LoadChunk(*Records::saveChunk());
        Saving::LoadChunk(*TreasureMaps::saveChunk());
    }
    // An empty Ref is listed as "none", so it shows up in a comparison instead of being
    // dereferenced.
    template <class Data>
    static Names NamesOf(const std::vector<engine::Ref<Data>>& list) {
        Names names;
        for (const auto& data : list) names.push_back(data ? data->name() : "none");
        return names;
    }
    int CountPushes(const std::string& id) const {
        int n = 0;
        for (const auto& push : pushes) n += push.first == id;
        return n;
    }

    engine::Prefab* model = nullptr;
    // Index i means the same number in all three vectors: trinkets[1] is "Trinket1", stored as
    // "t1".
    std::vector<TrinketData*> trinkets;
    std::vector<RecordData*> records;
    std::vector<ItemData_TreasureMap*> maps;
    TrinketData* unlistedTrinket = nullptr;
};

TEST_F(KeepsakesTest, OwnedKeepsakesAreSavedAtOnceAndComeBackInOrderOnTheNextLaunch) {
    // Gained out of table order, so the checks can tell the order of gaining from the order of the
    // rows: "t2" must come before "t0".
    Trinkets::CollectTrinket(trinkets[2]);
    Trinkets::CollectTrinket(trinkets[0]);
    Records::CollectRecord(records[1]);
    Records::CollectRecord(records[0]);
    TreasureMaps::GainTreasureMap(maps[1]);
    TreasureMaps::GainTreasureMap(maps[2]);
    EXPECT_EQ(StoredIDs("trinkets", "trinketIDs"), (Names{"t2", "t0"}));
    EXPECT_EQ(StoredIDs("records", "recordIDs"), (Names{"r1", "r0"}));
    EXPECT_EQ(StoredIDs("treasuremaps", "treasuremapIDs"), (Names{"m1", "m2"}));
    EXPECT_EQ(Counter("22"), 2);
    EXPECT_EQ(Counter("15"), 2);

    RelaunchAll();
    EXPECT_EQ(NamesOf(Trinkets::ownedTrinkets()), (Names{"Trinket2", "Trinket0"}));
    EXPECT_EQ(NamesOf(Records::ownedRecords()), (Names{"Record1", "Record0"}));
    EXPECT_EQ(NamesOf(TreasureMaps::ownedTreasureMaps()), (Names{"Map1", "Map2"}));
    EXPECT_TRUE(pushes.empty()) << "a load reports no keepsake achievement";
}

TEST_F(KeepsakesTest, ASecondOfAnOwnedKeepsakeGivesNothingAndSavesNothing) {
    Trinkets::CollectTrinket(trinkets[0]);
    Records::CollectRecord(records[0]);
    TreasureMaps::GainTreasureMap(maps[0]);
    int saves = 0;
    // The listeners are added after the first round, so `saves` counts just the repeated gains
    // below.
    for (SaveChunk* chunk : {Trinkets::saveChunk(), Records::saveChunk(), TreasureMaps::saveChunk()})
        chunk->chunkSaveEvent().AddListener([&] { ++saves; });
    veyran::testing::EventRecorder<TrinketData*> collected(Trinkets::trinketCollectedEvent());
    // The first round has already reported its gains; without this the check for no pushes would
    // see those.
    pushes.clear();
    Trinkets::CollectTrinket(trinkets[0]);
    Records::CollectRecord(records[0]);
    TreasureMaps::GainTreasureMap(maps[0]);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(pushes.empty());
    EXPECT_TRUE(collected.empty());
    EXPECT_EQ(Trinkets::ownedTrinkets().size(), 1u);
    EXPECT_EQ(TreasureMaps::ownedTreasureMaps().size(), 1u);
}

TEST_F(KeepsakesTest, HavingByIdComparesTheAssetsOwnIdNotTheDatabaseId) {
    Trinkets::CollectTrinket(trinkets[1]);
    Records::CollectRecord(records[1]);
    // The text overload compares with the `id` field of the owned asset. A database id such as
    // "t1" simply answers false, with no error to point out the mix-up.
    EXPECT_TRUE(Trinkets::HasTrinket("own-t1"));
    EXPECT_FALSE(Trinkets::HasTrinket("t1"));
    EXPECT_TRUE(Records::HasRecord("own-r1"));
    EXPECT_FALSE(Records::HasRecord("r1"));
    EXPECT_TRUE(Trinkets::HasTrinket(trinkets[1]));
    EXPECT_FALSE(Records::HasRecord(records[0]));
}

TEST_F(KeepsakesTest, TheReturnToTheMenuEmptiesEveryListAndLeavesTheSaves) {
    Trinkets::CollectTrinket(trinkets[0]);
    Records::CollectRecord(records[0]);
    TreasureMaps::GainTreasureMap(maps[0]);
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_TRUE(Trinkets::ownedTrinkets().empty());
    EXPECT_TRUE(Records::ownedRecords().empty());
    EXPECT_TRUE(TreasureMaps::ownedTreasureMaps().empty());
    // The lists are cleared without a save. If clearing wrote the chunk, the file would now hold
    // an empty array and the player's keepsakes would be lost on the next load.
    EXPECT_EQ(StoredIDs("trinkets", "trinketIDs"), Names{"t0"});
    EXPECT_EQ(StoredIDs("treasuremaps", "treasuremapIDs"), Names{"m0"});
}

TEST_F(KeepsakesTest, UnknownStoredIdsAreWarnedLeftOutAndKeptInTheSave) {
    LoadStored(*Trinkets::saveChunk(), [](SaveChunk::SavableValues& v) {
        // Covers a known id, an unknown one, an empty one and a repeat. The second "t1" and the
        // empty id are dropped, so Trinket1 and Trinket0 are owned; "ghost" is set aside.
        v.SetStringArray("trinketIDs", {"t1", "ghost", "", "t1", "t0"});
    });
    EXPECT_EQ(NamesOf(Trinkets::ownedTrinkets()), (Names{"Trinket1", "Trinket0"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "(\"ghost\") is in no database row"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Trinkets::CollectTrinket(trinkets[2]);
    // A save writes the owned ids in order and then the unknown ones, so "ghost" moves from second
    // to last place, behind the newly gained "t2".
    EXPECT_EQ(StoredIDs("trinkets", "trinketIDs"), (Names{"t1", "t0", "t2", "ghost"}));

    // A map id that names an item of another kind is no map, and is kept the same way.
    LoadStored(*TreasureMaps::saveChunk(), [](SaveChunk::SavableValues& v) {
        v.SetStringArray("treasuremapIDs", {"sword", "m2"});
    });
    EXPECT_EQ(NamesOf(TreasureMaps::ownedTreasureMaps()), Names{"Map2"});
    TreasureMaps::GainTreasureMap(maps[0]);
    // "sword" has a row but is no treasure map, so it follows the same path as an unknown id: not
    // owned, and written back after "m2" and "m0".
    EXPECT_EQ(StoredIDs("treasuremaps", "treasuremapIDs"), (Names{"m2", "m0", "sword"}));

    // A missing array reads as empty.
    LoadStored(*Records::saveChunk(), [](SaveChunk::SavableValues& v) { v.SetInt("x", 1); });
    EXPECT_TRUE(Records::ownedRecords().empty());
}

TEST_F(KeepsakesTest, AKeepsakeWithoutARowIsOwnedButNeverSavedUnderAnEmptyId) {
    Trinkets::CollectTrinket(unlistedTrinket);
    EXPECT_TRUE(Trinkets::HasTrinket(unlistedTrinket));
    // Had the trinket been written with the empty id its lookup gives, this array would hold one
    // empty string instead of nothing.
    EXPECT_TRUE(StoredIDs("trinkets", "trinketIDs").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Unlisted\" has no row in its database"));
}

TEST_F(KeepsakesTest, PickupsSpinGiveOnceAndGoWhenTheirKeepsakeIsOwned) {
    engine::GameObject* trinketObject = engine::GameObject::Create("TrinketPickup");
    auto* trinket = trinketObject->AddComponent<Trinket>();
    trinket->SetTrinketData(trinkets[0]);
    engine::GameObject* recordObject = engine::GameObject::Create("RecordPickup");
    auto* record = recordObject->AddComponent<Record>();
    // The two pickups get their visuals differently: the trinket makes its mesh from the data's
    // prefab, while the record turns a renderer it is given, here on a child object.
    auto* renderer = engine::GameObject::Create("Disc")->AddComponent<engine::MeshRenderer>();
    renderer->transform().SetParent(&recordObject->transform());
    record->SetRecordData(records[0]);
    record->SetMeshRenderer(renderer);
    // The trinket's mesh exists after its first frame, not when the data is set.
    StepFrames(1);
    ASSERT_NE(trinket->trinketMesh(), nullptr);
    EXPECT_FLOAT_EQ(trinket->trinketMesh()->transform().localScale().x, 1.5f);
    StepSeconds(0.5f);  // a quarter turn
    // A quarter turn in half a second is 180 degrees a second. Forward moves from the z axis to
    // the x axis, so |x| is near 1; the absolute value leaves the direction of the spin open. The
    // tolerance absorbs the frame already stepped: near the axis, even 18 degrees off still gives
    // about 0.95.
    EXPECT_NEAR(std::abs(trinket->trinketMesh()->transform().forward().x), 1.0f, 0.05f);
    EXPECT_NEAR(std::abs(renderer->transform().forward().x), 1.0f, 0.05f);

    // Destruction is seen after the next frame, so Refs are taken now, while the objects still
    // exist.
    engine::Ref<engine::GameObject> trinketRef(trinketObject), recordRef(recordObject);
    trinket->TriggerAction(nullptr);
    record->TriggerAction(nullptr);
    StepFrames(1);
    EXPECT_FALSE(trinketRef);
    EXPECT_FALSE(recordRef);
    EXPECT_TRUE(Trinkets::HasTrinket(trinkets[0]));
    EXPECT_TRUE(Records::HasRecord(records[0]));

    // A second pickup of an owned keepsake goes as it starts.
    engine::GameObject* second = engine::GameObject::Create("Second");
    // The data is set before the first frame, so the pickup already knows its trinket when it
    // starts and can find it owned.
    second->AddComponent<Trinket>()->SetTrinketData(trinkets[0]);
    engine::Ref<engine::GameObject> secondRef(second);
    StepFrames(1);
    EXPECT_FALSE(secondRef);
}

TEST_F(KeepsakesTest, ACrashDuringEachSaveLeavesTheEarlierOrTheNewListWhole) {
    // The first function builds the old state and the second makes the save that is interrupted.
    // Afterwards the file must hold {"t0"} or {"t0", "t1"}, not a part of either. The clear is
    // needed because gaining an owned trinket saves nothing, so a repeated run would have no save
    // to interrupt.
    ExpectEveryCrashLeavesOldOrNew(
        "trinkets",
        [&] {
            Trinkets::ClearTrinkets();
            Trinkets::CollectTrinket(trinkets[0]);
        },
        [&] { Trinkets::CollectTrinket(trinkets[1]); });
    // The records have their own chunk and their own clear, so their writes are put through the
    // same crashes separately.
    ExpectEveryCrashLeavesOldOrNew(
        "records",
        [&] {
            Records::ClearRecords();
            Records::CollectRecord(records[0]);
        },
        [&] { Records::CollectRecord(records[1]); });
    ExpectEveryCrashLeavesOldOrNew(
        "treasuremaps",
        [&] {
            TreasureMaps::ClearTreasureMaps();
            TreasureMaps::GainTreasureMap(maps[0]);
        },
        [&] { TreasureMaps::GainTreasureMap(maps[1]); });
}

}  // namespace
