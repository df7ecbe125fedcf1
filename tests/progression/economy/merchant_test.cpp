/*
 * Follows a purchase from the shop to the save: Buy checks line, units, stock and coins, hands the
 * goods to the Inventory or TreasureMaps, and holds back the events for maps and orbs until the
 * menu closes. Stock lives in a static table keyed by merchant id, not in the component. A
 * merchant seeds its entry from its own list when it starts, unless a load has already filled that
 * entry, so a test of saved stock loads first and places the merchant afterwards. Opening and
 * closing can come as game events, which carry the id of the merchant they mean.
 */
#include "progression/economy/merchant.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/economy/coins.h"
#include "progression/economy/inventory.h"
#include "progression/economy/item_data_stat_orb.h"
#include "progression/economy/item_data_treasure_map.h"
#include "progression/economy/item_database.h"
#include "progression/economy/progress_fixture.h"
#include "progression/economy/treasure_maps.h"
#include "progression/economy/trigger_object_merchant_first_time.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::LogLevel;

// A shop over the desktop save system: a potion (10 coins, 2 in stock), a sword that never runs
// out (25), a map (5, 1 in stock) and a stat orb (30, 3 in stock). Buying the map and each orb
// sends their own events, counted here.
class MerchantTest : public veyran::testing::ProgressTest {
protected:
    void MakeAssets() override {
        // Walks over pointers to members, so the six shared events are created in one statement.
        // They share a name because the tests reach them through `globals` and not by name.
        for (auto field : {&GlobalReferences::openMerchantEvent, &GlobalReferences::closeMerchantEvent,
                           &GlobalReferences::coinsGainEvent, &GlobalReferences::coinsRemoveEvent,
                           &GlobalReferences::gainItemEvent, &GlobalReferences::removeItemEvent})
            globals->*field = engine::Assets::Create<GameEventData>("Event");
        database = engine::Assets::Create<ItemDatabase>("ItemDatabase");
        potion = MakeItem<ItemData>("Potion", "potion", 10);
        sword = MakeItem<ItemData>("Sword", "sword", 25);
        map = MakeItem<ItemData_TreasureMap>("Map", "map", 5);
        orb = MakeItem<ItemData_StatOrb>("Orb", "orb", 30);
        mapEvent = engine::Assets::Create<GameEventData>("MapBought");
        orbEvent = engine::Assets::Create<GameEventData>("GiveOrb");
    }
    // Gives the item its price and its database row. `database` must be set before the first call;
    // without a row the item could not be stored by id.
    template <class Item>
    Item* MakeItem(const std::string& name, const std::string& id, int cost) {
        auto* item = engine::Assets::Create<Item>(name);
        item->cost = cost;
        database->databaseEntries.push_back({id, item});
        return item;
    }
    void StartManagers() override {
        Coins::AddListener();
        Inventory::Initialize();
        TreasureMaps::Initialize();
        Merchant::Initialize();
        // Stand-alone listeners that count what the purchase triggers send. The counts add up over
        // a whole test.
        GameEventManager::AddListener(mapEvent, [this](const GameEventInfo&) { ++mapsTold; });
        GameEventManager::AddListener(orbEvent, [this](const GameEventInfo&) { ++orbsGiven; });
    }
    Merchant* PlaceMerchant(const std::string& id = "shop") {
        auto* merchant = engine::GameObject::Create("Merchant")->AddComponent<Merchant>();
        // The id, stock and triggers are set before the frame is stepped, because the merchant
        // reads them when it starts.
        merchant->SetMerchantID(id);
        // Each entry is item, endless flag, count. The sword has a count of 7 although it is
        // endless, so a test can see that buying leaves it alone.
        merchant->SetListItems({{potion, false, 2}, {sword, true, 7}, {map, false, 1}, {orb, false, 3}});
        merchant->SetMapPurchasedTriggers({GameEventTrigger(mapEvent)});
        merchant->SetStatOrbPurchasedTriggers({GameEventTrigger(orbEvent)});
        StepFrames(1);
        return merchant;
    }
    void Send(GameEventData* event, const std::string& merchantID) {
        GameEventInfo payload;
        payload.PutString("MerchantID", merchantID);
        GameEventManager::Invoke(event, payload);
    }
    static std::vector<int> Counts(const std::string& id = "shop") {
        std::vector<int> counts;
        // at() throws for an id that has no entry, so a merchant that was not seeded or loaded
        // fails the test instead of reading as empty stock.
        for (const MerchantListItem& line : Merchant::allMerchants().at(id)) counts.push_back(line.count);
        return counts;
    }
    // Stock, coins, inventory and maps are separate chunks, so a purchase comes back whole just
    // when all four were written. No merchant is placed here, which leaves the table as the save
    // filled it.
    void Relaunch() {
        RelaunchAndLoad(&Merchant::saveChunk);
        Saving::LoadChunk(*Coins::saveChunk());
        Saving::LoadChunk(*Inventory::saveChunk());
        Saving::LoadChunk(*TreasureMaps::saveChunk());
    }

    ItemDatabase* database = nullptr;
    ItemData* potion = nullptr;
    ItemData* sword = nullptr;
    ItemData_TreasureMap* map = nullptr;
    ItemData_StatOrb* orb = nullptr;
    GameEventData* mapEvent = nullptr;
    GameEventData* orbEvent = nullptr;
    int mapsTold = 0;
    int orbsGiven = 0;
};

// Used as the message of checks that expect no errors, so a failure shows the logged texts and not
// just their number.
std::string Errors(const engine::LogCapture& log) {
    std::string all;
    for (const auto& entry : log.entries())
        if (entry.level == LogLevel::Error) all += entry.text + "\n";
    return all;
}

TEST_F(MerchantTest, StockIsPaidForWithCoinsAndRunsOutUnlessInfinite) {
    Merchant* merchant = PlaceMerchant();
    // Two potions cost 20 and two swords 50, which uses up the 70 exactly. The refused third
    // potion must cost nothing, or the swords could not be paid for.
    Coins::AddCoins(70);
    EXPECT_TRUE(merchant->Buy(0, 1));
    EXPECT_TRUE(merchant->Buy(0, 1));
    EXPECT_FALSE(merchant->Buy(0, 1));  // the last unit is gone; the line stays listed at 0
    EXPECT_TRUE(merchant->Buy(1, 2));   // the endless line keeps its count
    EXPECT_EQ(Coins::coins(), 0);       // exactly the purse is allowed
    EXPECT_EQ(Counts(), (std::vector<int>{0, 7, 1, 3}));
    EXPECT_EQ(Inventory::ItemCount(potion), 2);
    EXPECT_EQ(Inventory::ItemCount(sword), 2);

    // Too few coins: nothing changes anywhere.
    EXPECT_FALSE(merchant->Buy(2, 1));
    EXPECT_EQ(Counts(), (std::vector<int>{0, 7, 1, 3}));
    EXPECT_FALSE(Inventory::HasItem(map));
    // Being sold out or short of coins is a normal refusal and logs no error, unlike a bad line or
    // unit count.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Errors(log);
}

TEST_F(MerchantTest, MapsAndOrbsAreHandedOverWhenTheMenuCloses) {
    Merchant* merchant = PlaceMerchant();
    Send(globals->openMerchantEvent.Get(), "Shop");  // another merchant's (case counts)
    EXPECT_EQ(Merchant::currentMerchant(), nullptr);
    Send(globals->openMerchantEvent.Get(), "shop");
    EXPECT_EQ(Merchant::currentMerchant(), merchant);
    // One map at 5 and two orbs at 30 each come to exactly 65.
    Coins::AddCoins(65);
    ASSERT_TRUE(merchant->Buy(2, 1));
    ASSERT_TRUE(merchant->Buy(3, 1));
    ASSERT_TRUE(merchant->Buy(3, 1));
    // The map is owned and carried at once; its triggers and the orbs wait for the closing.
    EXPECT_EQ(TreasureMaps::ownedTreasureMaps().size(), 1u);
    EXPECT_EQ(Inventory::ItemCount(map), 1);
    EXPECT_FALSE(Inventory::HasItem(orb));  // an orb is no inventory line
    // Neither counter can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(mapsTold + orbsGiven, 0);
    // A closing meant for another merchant must leave the queue alone; the events would otherwise
    // be sent while this menu is still open.
    Send(globals->closeMerchantEvent.Get(), "other");
    EXPECT_EQ(mapsTold + orbsGiven, 0);
    Send(globals->closeMerchantEvent.Get(), "shop");
    EXPECT_EQ(Merchant::currentMerchant(), nullptr);
    EXPECT_EQ(mapsTold, 1);
    EXPECT_EQ(orbsGiven, 2);  // once per purchase

    // The next visit starts with an empty queue.
    merchant->OpenMerchant();
    // If closing did not empty the queue, the two orbs would be given again and the count would
    // reach 4.
    merchant->CloseMerchant();
    EXPECT_EQ(orbsGiven, 2);
}

TEST_F(MerchantTest, EachPurchaseIsSavedWithTheStockSoNoneIsLostWithTheMenuOpen) {
    Merchant* merchant = PlaceMerchant();
    merchant->OpenMerchant();
    Coins::AddCoins(50);
    ASSERT_TRUE(merchant->Buy(0, 1));
    ASSERT_TRUE(merchant->Buy(2, 1));
    // The run ends with the menu still open.
    Relaunch();
    // 50 coins less 10 for the potion and 5 for the map.
    EXPECT_EQ(Coins::coins(), 35);
    EXPECT_EQ(Inventory::ItemCount(potion), 1);
    EXPECT_EQ(TreasureMaps::ownedTreasureMaps().size(), 1u);
    // The saved stock wins over the designers' list; the endless line keeps its stored count.
    PlaceMerchant();
    // The potion is down from 2 to 1 and the map from 1 to 0, although the merchant was just
    // placed with its full list. Seeding over a loaded entry would refill the shop on each launch.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 7, 0, 3}));
    ASSERT_EQ(Merchant::allMerchants().at("shop").size(), 4u);
    // The endless flag is checked on its own, since a count of 7 alone does not show that it
    // survived the save.
    EXPECT_TRUE(Merchant::allMerchants().at("shop")[1].infinite);
    // A merchant the save does not hold is seeded from its own list.
    PlaceMerchant("stall");
    EXPECT_EQ(Counts("stall"), (std::vector<int>{2, 7, 1, 3}));
}

TEST_F(MerchantTest, TheReturnToTheMenuEmptiesTheTableAndTheMerchantsReseedIt) {
    Merchant* merchant = PlaceMerchant();
    Coins::AddCoins(10);
    ASSERT_TRUE(merchant->Buy(0, 1));
    // Sets the current merchant first, so the check below sees the quit clear it and not a value
    // that was null all along.
    merchant->OpenMerchant();
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(Merchant::currentMerchant(), nullptr);
    EXPECT_TRUE(Merchant::allMerchants().empty());
    // A load brings the bought stock back.
    Saving::LoadChunk(*Merchant::saveChunk());
    // The potion's 2 - 1 = 1 comes from the file, so emptying the table did not overwrite the
    // save.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 7, 1, 3}));
}

TEST_F(MerchantTest, ABadSaveLoadsWhatItCanWithOneWarningPerValue) {
    LoadStored(*Merchant::saveChunk(), [](SaveChunk::SavableValues& v) {
        // "gone" is listed as a merchant but has no arrays of its own. The arrays of a merchant
        // carry its id as a prefix, as in "shop.counts".
        v.SetStringArray("merchantIDs", {"shop", "gone"});
        v.SetStringArray("shop.itemIDs", {"potion", "ghost", "sword", "map"});
        v.SetIntArray("shop.counts", {1, 4, 9, -3});
        // Three flags for four ids: the map at index 3 has no flag and is left out, so its count
        // of -3 does not reach the stock. With "ghost" gone too, the potion with 1 and the sword
        // with 9 remain.
        v.SetBoolArray("shop.infinites", {false, false, true});
    });
    ASSERT_EQ(Merchant::allMerchants().at("shop").size(), 2u);  // the ghost and the unpaired map go
    EXPECT_EQ(Counts(), (std::vector<int>{1, 9}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"shop.itemIDs[1]\" (\"ghost\") is in no ItemDatabase row"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "shop.infinites"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"gone.counts\""));
    // No empty entry is left behind, so a merchant placed under this id would be seeded from its
    // own list and not find an empty shop.
    EXPECT_EQ(Merchant::allMerchants().count("gone"), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Errors(log);
}

TEST_F(MerchantTest, AuthoringFaultsAreOneClearErrorAndSellNothing) {
    struct Case {
        const char* name;
        // Brings about one fault; `error` is a part of the message it must log.
        std::function<void()> act;
        const char* error;
    };
    Merchant* merchant = PlaceMerchant();
    // Enough for the sound lines here, so a refusal below cannot be put down to the price.
    Coins::AddCoins(100);
    const std::vector<Case> cases = {
        {"no id",
         [&] {
             // The id is left unset; the merchant reports this when it starts, hence the stepped
             // frame.
             engine::GameObject::Create("Nameless")->AddComponent<Merchant>();
             StepFrames(1);
         },
         "Merchant on \"Nameless\" has no merchant id"},
        {"line past the stock", [&] { EXPECT_FALSE(merchant->Buy(4, 1)); }, "which its stock of 4 lines"},
        {"negative line", [&] { EXPECT_FALSE(merchant->Buy(-1, 1)); }, "was given line -1"},
        {"no units", [&] { EXPECT_FALSE(merchant->Buy(1, 0)); }, "was given 0 units"},
        {"line without an item",
         [&] {
             auto* bad = engine::GameObject::Create("Bad")->AddComponent<Merchant>();
             bad->SetMerchantID("bad");
             bad->SetListItems({{nullptr, true, 1}, {potion, false, 1}});
             StepFrames(1);
             // The line without an item is dropped and the potion moves up to index 0, while the
             // error still names the position in the list as it was set.
             EXPECT_EQ(Counts("bad"), std::vector<int>{1});
         },
         "Merchant \"bad\": stock line 0 has no item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count of exactly one error belongs to the fault just made.
        log.Clear();
        c.act();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    }
    // Coins and stock are checked once at the end: a charge or a lowered count in one of the
    // refused purchases would still show here.
    EXPECT_EQ(Coins::coins(), 100);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 7, 1, 3}));
}

TEST_F(MerchantTest, TheIntroductionRunsOncePerGame) {
    GameEventData* intro = engine::Assets::Create<GameEventData>("Intro");
    int told = 0;
    GameEventManager::AddListener(intro, [&](const GameEventInfo&) { ++told; });
    auto* first = engine::GameObject::Create("Intro")->AddComponent<TriggerObject_MerchantFirstTime>();
    first->SetTriggers({GameEventTrigger(intro)});
    first->Trigger(nullptr);
    // The reset readies the trigger object again, so it is the stored custom value that holds back
    // the second run and not the object's own state.
    first->ResetTrigger(nullptr);
    first->Trigger(nullptr);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(CustomValues::GetCustomValue("Merchant.FirstTime"), 1);
}

}  // namespace
