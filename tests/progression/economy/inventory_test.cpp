/*
 * Drives the static Inventory through gains, removals, game events and loads, and compares its
 * live list with the chunk written to disk. A test changes the list, then checks Lines() for what
 * is in memory and StoredInventory() for what a later launch would read. Loading runs the other
 * way: LoadStored or RelaunchAndLoad hands a chunk to the inventory, which rebuilds its list. Live
 * lines are compared by asset name ("Sword") and stored ones by database id ("sword"), with the
 * ItemDatabase translating between them. The last tests cover the database's own lookups, the
 * pickup that feeds the inventory and the item users that listen for uses.
 */
#include "progression/economy/inventory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "progression/economy/interactable_item.h"
#include "progression/economy/item_database.h"
#include "progression/economy/item_user.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/save_system_fixture.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using engine::LogLevel;
using veyran::testing::CaseName;

// The back end is given the key "saving.slot1.inventory"; the file on disk has the same name with
// ".sav" added. The two must change together, or StoredInventory finds no file and returns an
// empty record.
constexpr const char* kFile = "saving.slot1.inventory.sav";

// The stored chunk, as the file on disk holds it.
struct Stored {
    // Parallel arrays: counts[i] belongs to ids[i]. They may differ in length, which the mismatch
    // cases below rely on.
    std::vector<std::string> ids;
    std::vector<int32_t> counts;
    // Compares both arrays element by element, so order and length matter: {"sword", "map"} is not
    // equal to {"map", "sword"}.
    friend bool operator==(const Stored&, const Stored&) = default;
    // GoogleTest finds this friend by argument-dependent lookup and uses it in failure messages,
    // as in {"sword", "potion"} x {5, 1}. Without it a mismatch would be reported as raw bytes.
    friend void PrintTo(const Stored& s, std::ostream* os) {
        *os << "{";
        for (size_t i = 0; i < s.ids.size(); ++i) *os << (i ? ", " : "") << '"' << s.ids[i] << '"';
        *os << "} x {";
        for (size_t i = 0; i < s.counts.size(); ++i) *os << (i ? ", " : "") << s.counts[i];
        *os << "}";
    }
};

// The inventory over the desktop save system, with a database of three items and one item the
// database does not know.
class InventoryTest : public veyran::testing::SaveSystemTest {
protected:
    // The assets are made before the start, so the shared events and the database exist by the
    // time the inventory is initialized. RelaunchAndLoad repeats the same order.
    void SetUp() override {
        SaveSystemTest::SetUp();
        MakeAssets();
        StartAndActivate();
        Inventory::Initialize();
    }
    // Points the asset members at newly created assets. It runs again after a relaunch, so a
    // pointer copied before that is not the asset the members name afterwards.
    void MakeAssets() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->gainItemEvent = engine::Assets::Create<GameEventData>("GainItem");
        globals->removeItemEvent = engine::Assets::Create<GameEventData>("RemoveItem");
        globals->useItemEvent = engine::Assets::Create<GameEventData>("UseItem");
        sword = engine::Assets::Create<ItemData>("Sword");
        potion = engine::Assets::Create<ItemData>("Potion");
        map = engine::Assets::Create<ItemData>("Map");
        unlisted = engine::Assets::Create<ItemData>("Unlisted");
        auto* database = engine::Assets::Create<ItemDatabase>("ItemDatabase");
        // The ids differ from the asset names in case, so an id used in place of a name fails a
        // comparison. `unlisted` gets no row here.
        database->databaseEntries = {{"sword", sword}, {"potion", potion}, {"map", map}};
    }
    // A second launch on the same folder: the assets again, the save system, the inventory, and
    // the slot's inventory chunk read.
    void RelaunchAndLoad() {
        Relaunch();
        MakeAssets();
        StartAndActivate();
        Inventory::Initialize();
        Saving::LoadChunk(*Inventory::saveChunk());
    }
    // Puts a chunk text in the slot as an older or hand-edited save would have it, then loads it.
    void LoadStored(const Stored& stored) {
        // The text goes straight to the back end, past the inventory's own writer, so a test can
        // store what AddItem would not produce: unknown ids, empty ids or arrays of unequal
        // length.
        SaveChunk::SavableValues values;
        values.SetStringArray("itemIDs", stored.ids);
        values.SetIntArray("counts", stored.counts);
        backEnd().Save("saving.slot1.inventory", values.ToJson());
        Saving::LoadChunk(*Inventory::saveChunk());
    }
    // Parses the file instead of asking the inventory, so it proves that a write took place. A
    // missing file and an unreadable one both give an empty Stored. A record that parses is
    // expected to hold both arrays.
    Stored StoredInventory() const {
        const auto files = SaveFiles();
        const auto file = files.find(kFile);
        if (file == files.end()) return {};
        std::string error;
        std::vector<std::string> warnings;
        const auto record = SaveChunk::SavableValues::FromJson(file->second, error, warnings);
        if (!record) return {};
        return {record->GetStringArray("itemIDs")->values, record->GetIntArray("counts")->values};
    }
    static std::vector<std::pair<std::string, int>> Lines() {
        std::vector<std::pair<std::string, int>> lines;
        // A line without an item is listed as "none", so a stray empty line shows in the
        // comparison instead of being dereferenced.
        for (const InventoryItem& line : Inventory::inventoryItems())
            lines.emplace_back(line.itemData ? line.itemData->name() : "none", line.count);
        return lines;
    }
    using LineList = std::vector<std::pair<std::string, int>>;

    GlobalReferences* globals = nullptr;
    ItemData* sword = nullptr;
    ItemData* potion = nullptr;
    ItemData* map = nullptr;
    ItemData* unlisted = nullptr;
};

TEST_F(InventoryTest, AGainGrowsTheOwnedLineInPlaceOrAppendsAndIsSavedAtOnce) {
    Inventory::AddItem(sword, 2);
    // No save call stands between the gain and this read, so AddItem itself has written the file.
    EXPECT_EQ(StoredInventory(), (Stored{{"sword"}, {2}}));
    Inventory::AddItem(potion);
    // The second sword gain finds the line at index 0 and makes it 2 + 3 = 5. The potion keeps its
    // place behind it, and no third line appears.
    Inventory::AddItem(sword, 3);
    EXPECT_EQ(Lines(), (LineList{{"Sword", 5}, {"Potion", 1}}));
    EXPECT_EQ(StoredInventory(), (Stored{{"sword", "potion"}, {5, 1}}));
    EXPECT_EQ(Inventory::ItemCount(sword), 5);
    EXPECT_EQ(Inventory::ItemCount(map), 0);
    EXPECT_TRUE(Inventory::HasItem(potion));
    EXPECT_FALSE(Inventory::HasItem(map));
}

TEST_F(InventoryTest, ALineGainedWithNoUnitsIsOwnedButNotHad) {
    // A gain of 0 still appends a line, so HasItem has to judge by the count and not by the mere
    // presence of a line.
    Inventory::AddItem(map, 0);
    EXPECT_EQ(Lines(), (LineList{{"Map", 0}}));
    EXPECT_FALSE(Inventory::HasItem(map));
}

struct RemoveCase {
    const char* name;
    int owned;  // 0: the item is not owned
    // May exceed what is owned, or be negative, which turns the removal into a gain.
    int removed;
    int left;  // -1: the line is gone
};

class InventoryRemoveTest : public InventoryTest, public ::testing::WithParamInterface<RemoveCase> {};

// The potion sits between two other lines, so dropping the wrong line or disturbing the order of
// the rest would show. If RemoveItem wrote nothing, the deleted file would make StoredInventory
// return an empty record, which fails even the NotOwned case.
TEST_P(InventoryRemoveTest, TakesTheUnitsDropsAnEmptiedLineAndSavesEitherWay) {
    const RemoveCase& c = GetParam();
    Inventory::AddItem(sword, 4);
    if (c.owned > 0) Inventory::AddItem(potion, c.owned);
    Inventory::AddItem(map, 1);
    std::filesystem::remove(folder / "Save" / kFile);  // so that the removal's own save shows

    Inventory::RemoveItem(potion, c.removed);
    LineList expected{{"Sword", 4}};
    Stored stored{{"sword"}, {4}};
    // The potion's line is expected in the same place in both lists; with -1 it is left out of
    // both.
    if (c.left >= 0) {
        expected.emplace_back("Potion", c.left);
        stored.ids.push_back("potion");
        stored.counts.push_back(c.left);
    }
    expected.emplace_back("Map", 1);
    stored.ids.push_back("map");
    stored.counts.push_back(1);
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(StoredInventory(), stored);
}

// ThreeOfTwo would leave 2 - 3 = -1 units; the line is dropped instead of being kept below zero.
// NegativeAddsUnits gives 2 - (-3) = 5. In NotOwned the list stays as it was, yet the file is
// still written.
INSTANTIATE_TEST_SUITE_P(Cases, InventoryRemoveTest,
                         ::testing::Values(RemoveCase{"OneOfTwo", 2, 1, 1}, RemoveCase{"AllOfTwo", 2, 2, -1},
                                           RemoveCase{"ThreeOfTwo", 2, 3, -1},
                                           RemoveCase{"NegativeAddsUnits", 2, -3, 5},
                                           RemoveCase{"NotOwned", 0, 1, -1}),
                         CaseName());

// An item the database lists under two ids (an old id kept for older saves) comes back on two lines:
// a gain reaches every line of it, and so does a removal, last line first, dropping each it empties.
TEST_F(InventoryTest, AGainOrARemovalReachesEveryLineOfItsItem) {
    // The new row goes behind the "potion" row, so looking up the id of the potion asset still
    // answers "potion".
    engine::Assets::Find<ItemDatabase>("ItemDatabase")->databaseEntries.push_back({"old-potion", potion});
    LoadStored({{"potion", "sword", "old-potion"}, {2, 1, 3}});
    ASSERT_EQ(Lines(), (LineList{{"Potion", 2}, {"Sword", 1}, {"Potion", 3}}));
    // Each potion line gets the full unit, not a share of it: 2 + 1 = 3 and 3 + 1 = 4.
    Inventory::AddItem(potion, 1);
    EXPECT_EQ(Lines(), (LineList{{"Potion", 3}, {"Sword", 1}, {"Potion", 4}}));
    // Three units come off each potion line: the last goes from 4 to 1 and stays, the first from 3
    // to 0 and is dropped. Going from the back, a dropped line does not shift the ones still to be
    // visited.
    Inventory::RemoveItem(potion, 3);
    EXPECT_EQ(Lines(), (LineList{{"Sword", 1}, {"Potion", 1}}));
    // The remaining potion line was loaded as "old-potion" but is saved as "potion", because
    // saving looks the id up from the asset and the first matching row wins.
    EXPECT_EQ(StoredInventory(), (Stored{{"sword", "potion"}, {1, 1}}));
}

TEST_F(InventoryTest, TheSharedGameEventsGainAndRemoveWithTheirPayload) {
    GameEventInfo gain;
    gain.PutObject("Item", potion);
    gain.PutInt("Count", 3);
    GameEventManager::Invoke(globals->gainItemEvent.Get(), gain);
    // Without a "Count" the payload reads as 0, not as AddItem's default of one unit, so the sword
    // gets a line with 0 units.
    GameEventInfo noCount;
    noCount.PutObject("Item", sword);
    GameEventManager::Invoke(globals->gainItemEvent.Get(), noCount);
    EXPECT_EQ(Lines(), (LineList{{"Potion", 3}, {"Sword", 0}}));

    GameEventInfo remove;
    remove.PutObject("Item", potion);
    remove.PutInt("Count", 2);
    GameEventManager::Invoke(globals->removeItemEvent.Get(), remove);
    // The potion goes from 3 to 1. The sword's line with 0 units stays: a removal drops emptied
    // lines of its own item, not of others.
    EXPECT_EQ(Lines(), (LineList{{"Potion", 1}, {"Sword", 0}}));
}

TEST_F(InventoryTest, AGainWithoutAnItemIsRefusedAndAddsNoEmptyLine) {
    // The payload has no "Item", so the handler has no item to pass on. AddItem must refuse it
    // before it touches the list.
    GameEventInfo gain;
    gain.PutInt("Count", 2);
    GameEventManager::Invoke(globals->gainItemEvent.Get(), gain);
    EXPECT_TRUE(Inventory::inventoryItems().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Inventory: AddItem was given no item"));
}

TEST_F(InventoryTest, TheLinesComeBackInOrderOnTheNextLaunch) {
    Inventory::AddItem(map, 2);
    Inventory::AddItem(sword, 7);
    Inventory::AddItem(potion, 1);
    // The edits to the list write nothing by themselves; the RemoveItem below saves the whole
    // list. After the count change and the swap it reads Potion 1, Sword 7, Map 9, and the removal
    // takes the sword to 6.
    Inventory::inventoryItems()[0].count = 9;  // the order and counts at save time are what count
    std::swap(Inventory::inventoryItems()[0], Inventory::inventoryItems()[2]);
    Inventory::RemoveItem(sword, 1);

    RelaunchAndLoad();
    EXPECT_EQ(Lines(), (LineList{{"Potion", 1}, {"Sword", 6}, {"Map", 9}}));
}

TEST_F(InventoryTest, TheReturnToTheMenuEmptiesTheList) {
    Inventory::AddItem(sword, 2);
    // The event alone does the clearing, which shows that the inventory listens for it; no clear
    // method is called.
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_TRUE(Inventory::inventoryItems().empty());
    EXPECT_FALSE(Inventory::HasItem(sword));
}

TEST_F(InventoryTest, ALoadReplacesTheListAndAnEmptyChunkLeavesItEmpty) {
    Inventory::AddItem(sword, 2);
    // The two swords are gone after this load, so stored lines replace the list and are not merged
    // into it.
    LoadStored({{"map", "potion"}, {1, 2}});
    EXPECT_EQ(Lines(), (LineList{{"Map", 1}, {"Potion", 2}}));
    // The chunk is present with two empty arrays, which is a valid empty inventory and not a
    // missing save.
    LoadStored({});
    EXPECT_TRUE(Inventory::inventoryItems().empty());
}

// ---- Stored data that does not fit ----------------------------------------------------------------

struct MismatchCase {
    const char* name;
    Stored stored;
    // The list expected after the load, by asset name.
    std::vector<std::pair<std::string, int>> lines;
};

class InventoryMismatchTest : public InventoryTest, public ::testing::WithParamInterface<MismatchCase> {};

// The tested words are the part of the warning common to the three cases, so its numbers are left
// open.
TEST_P(InventoryMismatchTest, ArraysOfUnequalLengthPairUpToTheShorterWithAWarning) {
    LoadStored(GetParam().stored);
    EXPECT_EQ(Lines(), GetParam().lines);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "only the first"));
}

// MoreCounts has two ids and three counts, so the 3 is ignored. MoreIds has one count, so one line
// is made. NoCounts pairs up nothing and leaves an empty list, but still warns.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryMismatchTest,
    ::testing::Values(MismatchCase{"MoreCounts", {{"sword", "map"}, {1, 2, 3}}, {{"Sword", 1}, {"Map", 2}}},
                      MismatchCase{"MoreIds", {{"sword", "map", "potion"}, {4}}, {{"Sword", 4}}},
                      MismatchCase{"NoCounts", {{"sword"}, {}}, {}}),
    CaseName());

TEST_F(InventoryTest, AStoredIdThatNamesNoItemIsLeftOutWithAWarningAndKeptInTheSave) {
    LoadStored({{"sword", "ghost", "", "potion"}, {1, 4, 6, 2}});
    EXPECT_EQ(Lines(), (LineList{{"Sword", 1}, {"Potion", 2}}));
    // The warnings name the position in the stored array, not in the rebuilt list, so a reader can
    // find the entry in the file.
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "\"itemIDs[1]\" (\"ghost\", 4 units) is in no ItemDatabase row"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "\"itemIDs[2]\" (6 units) names no item; the line is dropped"));
    // Stored data that does not fit is a warning; the load goes on with the lines it can use.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The unknown line rides along after the owned ones; the nameless one is gone for good.
    Inventory::AddItem(sword);
    // The sword is now 1 + 1 = 2. "ghost" was second in the file and is written last with its 4
    // units intact.
    EXPECT_EQ(StoredInventory(), (Stored{{"sword", "potion", "ghost"}, {2, 2, 4}}));

    // Once the table knows the id again, the units are the player's again.
    auto* ghost = engine::Assets::Create<ItemData>("Ghost");
    // The load below reads what the AddItem above saved, so the ghost comes back behind the potion
    // and not in its first place.
    ItemDatabase::instance()->databaseEntries.push_back({"ghost", ghost});
    Saving::LoadChunk(*Inventory::saveChunk());
    EXPECT_EQ(Lines(), (LineList{{"Sword", 2}, {"Potion", 2}, {"Ghost", 4}}));
}

TEST_F(InventoryTest, AnItemWithoutADatabaseRowIsNeverSavedUnderAnEmptyId) {
    Inventory::AddItem(unlisted, 2);
    Inventory::AddItem(sword);
    // The unlisted item has no id to be stored under, so its line is skipped while the sword's is
    // written.
    EXPECT_EQ(StoredInventory(), (Stored{{"sword"}, {1}}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "item \"Unlisted\" has no row in the ItemDatabase"));
    // The player still holds it for this run.
    EXPECT_EQ(Inventory::ItemCount(unlisted), 2);

    RelaunchAndLoad();
    EXPECT_EQ(Lines(), (LineList{{"Sword", 1}}));
    // This warning would appear if an empty id had reached the file, so its absence confirms that
    // the line was left out.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "names no item"));
}

TEST_F(InventoryTest, TheReturnToTheMenuForgetsTheUnknownLinesToo) {
    LoadStored({{"ghost"}, {4}});
    // If the unknown lines outlived the quit, the next save would append them to another game's
    // file: {"sword", "ghost"} x {1, 4}.
    Quitting::quitToMenuEvent().Invoke();
    Inventory::AddItem(sword);
    EXPECT_EQ(StoredInventory(), (Stored{{"sword"}, {1}}));
}

// ---- The database -------------------------------------------------------------------------------

TEST_F(InventoryTest, TheDatabaseAnswersTheFirstRowExactly) {
    // Both added rows collide with earlier ones: one repeats the id "sword" for another asset, the
    // other gives the potion a second id. Lookups in either direction answer the earlier row.
    auto* second = engine::Assets::Create<ItemData>("SecondSword");
    ItemDatabase::instance()->databaseEntries.push_back({"sword", second});
    ItemDatabase::instance()->databaseEntries.push_back({"potion2", potion});
    EXPECT_EQ(ItemDatabase::GetItemFromID("sword"), sword);
    EXPECT_EQ(ItemDatabase::GetItemFromID("Sword"), nullptr);
    // The empty string is also the answer for an item without a row, so it must not resolve to an
    // item when passed back in.
    EXPECT_EQ(ItemDatabase::GetItemFromID(""), nullptr);
    EXPECT_EQ(ItemDatabase::GetIDFromItem(potion), "potion");
    EXPECT_EQ(ItemDatabase::GetIDFromItem(unlisted), "");
    EXPECT_EQ(ItemDatabase::GetIDFromItem(nullptr), "");
}

// ---- Pickups and item users ---------------------------------------------------------------------

TEST_F(InventoryTest, AnItemPickupAddsItsUnitsOnceAndVanishes) {
    engine::GameObject* object = engine::GameObject::Create("Chest");
    auto* pickup = object->AddComponent<Interactable_Item>();
    pickup->SetItemData(potion);
    pickup->SetCount(3);
    veyran::testing::EventRecorder interacted(pickup->interactEvent());
    // A Ref turns false once its object is destroyed, so it can be tested after the frame in which
    // the raw pointer stops being valid.
    engine::Ref<engine::GameObject> ref(object);

    // The pickup accepts a null actor. The units are added and saved inside this call; the object
    // itself goes by the end of the next frame.
    pickup->Interact(nullptr);
    EXPECT_EQ(interacted.count(), 1u);
    EXPECT_EQ(Inventory::ItemCount(potion), 3);
    EXPECT_EQ(StoredInventory(), (Stored{{"potion"}, {3}}));
    StepFrames(1);
    EXPECT_FALSE(ref);
}

// Counts its own uses.
class CountingItemUser : public ItemUser {
public:
    // Replaces the base behaviour, which logs a message. A null item would be recorded as "none",
    // so the comparison below would reveal it.
    void UseItem(ItemData* item) override { used.push_back(item ? item->name() : "none"); }
    std::vector<std::string> used;
};

TEST_F(InventoryTest, AUseReachesOnlyTheUsersThatSupportTheItemWhileTheyExist) {
    auto* keys = engine::GameObject::Create("Door")->AddComponent<CountingItemUser>();
    keys->SetSupportedItems({sword, map});
    engine::GameObject* baseObject = engine::GameObject::Create("Base");
    baseObject->AddComponent<ItemUser>()->SetSupportedItems({potion});
    StepFrames(1);  // they subscribe when they start

    auto use = [this](ItemData* item) {
        GameEventInfo payload;
        payload.PutObject("Item", item);
        GameEventManager::Invoke(globals->useItemEvent.Get(), payload);
    };
    // The map reaches the door's user and the potion reaches the base one. The unlisted item and
    // the null are in neither list, so neither user reacts.
    use(map);
    use(potion);
    use(unlisted);
    use(nullptr);
    EXPECT_EQ(keys->used, (std::vector<std::string>{"Map"}));
    EXPECT_EQ(log.Count(LogLevel::Message, "Base"), 1);

    // After the next frame `keys` points at a destroyed component and must not be read. From here
    // on the log's count for "Base" is the evidence: it goes from 1 to 2 with the potion, and the
    // sword adds nothing.
    engine::Destroy(&keys->gameObject());
    StepFrames(1);
    use(potion);
    use(sword);  // nobody hears it, and nothing breaks
    EXPECT_EQ(log.Count(LogLevel::Message, "Base"), 2);
    // Using is not spending: the inventory is the grid's business.
    EXPECT_TRUE(Inventory::inventoryItems().empty());
}

}  // namespace
