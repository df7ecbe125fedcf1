/*
 * Sells items from a shared table of live stock and carries that table through the save chunk.
 * Initialize makes the chunk and hooks its events; a merchant's Start then adds a row from its
 * authored lines unless one for its id is already there. The open and close events lead to
 * OpenMerchant and CloseMerchant, and Buy in between changes stock, coins and inventory and saves
 * the stock. What a bought map or stat orb sets off is only noted by Buy and runs when the
 * merchant closes.
 */
#include "progression/economy/merchant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/coins.h"
#include "progression/economy/inventory.h"
#include "progression/economy/item_data_stat_orb.h"
#include "progression/economy/item_data_treasure_map.h"
#include "progression/economy/item_database.h"
#include "progression/economy/treasure_maps.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

engine::ManagerState<Merchant::State> Merchant::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Merchant.Initialize",
                                &Merchant::Initialize);

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

constexpr const char* kMenuScene = "MerchantMenu";
constexpr const char* kMerchantIDs = "merchantIDs";

// Only one list of the request is filled: the scene goes into the load list to open the menu and
// into the unload list to close it.
void RequestMenuScene(bool open) {
    Corvo::Common::Utility::SceneTransitionRequest request;
    (open ? request.loadScenes : request.unloadScenes).push_back(kMenuScene);
    Corvo::Common::Utility::SceneTransition::Transition(std::move(request));
}

// Each merchant owns three keys built from its id: "smith" gives "smith.counts", "smith.infinites"
// and "smith.itemIDs". ChunkSaved and ChunkLoaded both go through these helpers, so the names
// cannot drift apart.
std::string CountsKey(const std::string& id) {
    return id + ".counts";
}
std::string InfinitesKey(const std::string& id) {
    return id + ".infinites";
}
std::string ItemIDsKey(const std::string& id) {
    return id + ".itemIDs";
}
}  // namespace

// ---- Shared state --------------------------------------------------------------------------------

void Merchant::Initialize() {
    State& s = *state;
    Quitting::quitToMenuEvent().AddListener(&Merchant::QuitReceived);
    // An existing chunk is kept, so its listeners and its registration with Saving are not added a
    // second time.
    if (s.saveChunk) return;
    s.saveChunk = std::make_unique<SaveChunk>(fileID);
    // The listeners go on before the chunk is handed to Saving, so no event raised from then on is
    // missed.
    s.saveChunk->chunkSaveEvent().AddListener(&Merchant::ChunkSaved);
    s.saveChunk->chunkLoadEvent().AddListener(&Merchant::ChunkLoaded);
    Saving::AddSaveChunk(*s.saveChunk);
}

void Merchant::SaveStock() {
    if (SaveChunk* chunk = state->saveChunk.get()) Saving::SaveChunk(*chunk);
}

// Writes every row of the table, not just the open merchant's. Within a row, index i of the three
// arrays describes one stock line: 2 left of a finite item followed by an infinite item with count
// 0 is stored as counts 2, 0 and infinites false, true.
void Merchant::ChunkSaved() {
    SaveChunk* chunk = state->saveChunk.get();
    if (!chunk) return;
    SaveChunk::SavableValues& values = chunk->savableValues();
    std::vector<std::string> merchantIDs;
    for (const auto& [id, lines] : state->allMerchants) {
        // The id is listed even when the row has no lines, so an empty stock loads back as an
        // empty row and Start does not seed it again.
        merchantIDs.push_back(id);
        std::vector<int32_t> counts;
        std::vector<bool> infinites;
        std::vector<std::string> itemIDs;
        for (const MerchantListItem& line : lines) {
            std::string itemID = ItemDatabase::GetIDFromItem(line.itemData.Get());
            // The skip comes before all three pushes; leaving out just one of them would shift the
            // later lines against each other.
            if (itemID.empty()) {
                engine::Log::Error(
                    "Merchant \"{}\": {} has no row in the ItemDatabase, so its stock line cannot be named "
                    "in "
                    "the save and is left out of it; add the item to the database.",
                    id,
                    line.itemData ? "item \"" + line.itemData->name() + "\""
                                  : std::string("an unloaded item"));
                continue;
            }
            counts.push_back(line.count);
            infinites.push_back(line.infinite);
            itemIDs.push_back(std::move(itemID));
        }
        values.SetIntArray(CountsKey(id), std::move(counts));
        values.SetBoolArray(InfinitesKey(id), std::move(infinites));
        values.SetStringArray(ItemIDsKey(id), std::move(itemIDs));
    }
    values.SetStringArray(kMerchantIDs, std::move(merchantIDs));
}

// Replaces the rows of the merchants named in the chunk. Rows it does not name, and rows whose
// arrays are incomplete, stay as they are in the table.
void Merchant::ChunkLoaded() {
    SaveChunk* chunk = state->saveChunk.get();
    if (!chunk) return;
    const SaveChunk::SavableValues& values = chunk->savableValues();
    const LoadedValues loaded(*chunk);
    if (!loaded.Require(values.HasStringArray(kMerchantIDs), kMerchantIDs, "every merchant keeps its stock"))
        return;
    const std::shared_ptr<SaveChunk::StringArray> idArray = values.GetStringArray(kMerchantIDs);
    std::vector<std::string> merchantIDs;
    loaded.AppendOnce(kMerchantIDs, idArray->values, merchantIDs);
    for (const std::string& id : merchantIDs) {
        const std::string countsKey = CountsKey(id), infinitesKey = InfinitesKey(id),
                          itemIDsKey = ItemIDsKey(id);
        const bool complete =
            loaded.Require(values.HasIntArray(countsKey), countsKey, "this merchant keeps its stock") &&
            loaded.Require(values.HasBoolArray(infinitesKey), infinitesKey,
                           "this merchant keeps its stock") &&
            loaded.Require(values.HasStringArray(itemIDsKey), itemIDsKey, "this merchant keeps its stock");
        // A missing array costs only this merchant its stored stock: without a row in the table,
        // its Start seeds one from the authored lines.
        if (!complete) continue;
        const auto countArray = values.GetIntArray(countsKey);
        const auto infiniteArray = values.GetBoolArray(infinitesKey);
        const auto itemArray = values.GetStringArray(itemIDsKey);
        // One count bounds the reads from all three arrays below, so it must not exceed the
        // shortest of them.
        const size_t lines = loaded.Paired({{itemIDsKey, itemArray->values.size()},
                                            {countsKey, countArray->values.size()},
                                            {infinitesKey, infiniteArray->values.size()}});
        std::vector<MerchantListItem> stock;
        for (size_t i = 0; i < lines; ++i) {
            const std::string& itemID = itemArray->values[i];
            ItemData* item = ItemDatabase::GetItemFromID(itemID);
            if (!item) {
                loaded.Warn(fmt::format("{}[{}]", itemIDsKey, i),
                            fmt::format("(\"{}\") is in no ItemDatabase row", LoadedValues::Shown(itemID)),
                            "the line is left out of the stock");
                continue;
            }
            const bool infinite = infiniteArray->values[i];
            // A finite line never holds fewer than none; an infinite one keeps its count as stored.
            const int count = infinite ? countArray->values[i]
                                       : loaded.Clamp(fmt::format("{}[{}]", countsKey, i),
                                                      countArray->values[i], 0, INT32_MAX);
            stock.push_back({item, infinite, count});
        }
        // The row's vector is replaced in place: a pointer from stock() still reaches the row, but
        // a reference to a single line does not survive the load.
        state->allMerchants[id] = std::move(stock);
    }
}

void Merchant::QuitReceived() {
    RequestMenuScene(false);
    state->currentMerchant = nullptr;
    // With the table empty, the next Start of each merchant seeds its stock from the authored
    // lines again, unless a load has filled the row first.
    state->allMerchants.clear();
}

// ---- Per merchant --------------------------------------------------------------------------------

void Merchant::Start() {
    if (_merchantID.empty()) {
        engine::Log::Error("Merchant on \"{}\" has no merchant id; it sells nothing and opens no menu.",
                           gameObject().name());
        return;
    }
    auto& table = state->allMerchants;
    // A row left by a load or by an earlier Start is kept as it is, so a line sold down to 0 is
    // not refilled when the scene starts again. Two merchants with the same id share one row.
    if (table.find(_merchantID) == table.end()) {
        std::vector<MerchantListItem> stock;
        for (size_t i = 0; i < _listItems.size(); ++i) {
            if (!_listItems[i].itemData) {
                engine::Log::Error("Merchant \"{}\": stock line {} has no item; it is left out of the stock.",
                                   _merchantID, i);
                continue;
            }
            // The table gets its own copy: Buy lowers the count there, and the authored line keeps
            // its starting number.
            stock.push_back(_listItems[i].Copy());
        }
        table.emplace(_merchantID, std::move(stock));
    }
    // Subscribing comes after the row is made, so an open event finds stock to sell. Without
    // GlobalReferences the stock is still seeded, but this merchant hears neither event.
    if (GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventManager::AddListener(globals->openMerchantEvent.Get(), this,
                                      &Merchant::OpenMerchantReceived);
        GameEventManager::AddListener(globals->closeMerchantEvent.Get(), this,
                                      &Merchant::CloseMerchantReceived);
    }
}

// Looks the row up anew on each call. Do not keep the pointer across QuitReceived, which clears
// the table and destroys the rows.
std::vector<MerchantListItem>* Merchant::stock() {
    auto found = state->allMerchants.find(_merchantID);
    return found == state->allMerchants.end() ? nullptr : &found->second;
}

// Every started merchant listens to the same event, so the id in the payload decides which one
// answers.
void Merchant::OpenMerchantReceived(const GameEventInfo& payload) {
    if (payload.GetString("MerchantID") == _merchantID) OpenMerchant();
}

void Merchant::CloseMerchantReceived(const GameEventInfo& payload) {
    if (payload.GetString("MerchantID") == _merchantID) CloseMerchant();
}

void Merchant::OpenMerchant() {
    // Set before the menu scene is requested, so the menu can already find its merchant when it
    // starts.
    state->currentMerchant = this;
    RequestMenuScene(true);
    // Marks and queued triggers from the last visit are dropped here, so CloseMerchant acts only
    // on purchases made since this opening.
    _queuedStatOrbGainTriggers.clear();
    _boughtSomething = _boughtMap = _boughtStatOrb = false;
}

void Merchant::CloseMerchant() {
    RequestMenuScene(false);
    state->currentMerchant = nullptr;
    if (_boughtSomething) {
        SaveStock();
        _boughtSomething = false;
    }
    // Map triggers run once however many maps were bought. The stat orb queue holds one set of
    // triggers per successful Buy of an orb, so two such calls run the set twice.
    if (_boughtMap) GameEventManager::Execute(_mapPurchasedTriggers);
    if (_boughtStatOrb) GameEventManager::Execute(_queuedStatOrbGainTriggers);
}

// Line, amount, stock and price are all checked before the first change, which is what leaves
// everything untouched when a purchase is refused. A new check belongs above the line that lowers
// the count.
bool Merchant::Buy(int entryIndex, int amount) {
    std::vector<MerchantListItem>* lines = stock();
    if (!lines || entryIndex < 0 || static_cast<size_t>(entryIndex) >= lines->size()) {
        engine::Log::Error(
            "Merchant \"{}\": Buy was given line {}, which its stock of {} lines does not hold; "
            "nothing is bought.",
            _merchantID, entryIndex, lines ? lines->size() : 0);
        return false;
    }
    // A negative amount would pass the checks below: -2 units would raise a finite count by 2 and
    // give a negative price for any item with a positive cost.
    if (amount < 1) {
        engine::Log::Error("Merchant \"{}\": Buy was given {} units; nothing is bought.", _merchantID,
                           amount);
        return false;
    }
    MerchantListItem& line = (*lines)[static_cast<size_t>(entryIndex)];
    ItemData* item = line.itemData.Get();
    if (!item) return false;  // its asset went with an unloaded scene
    // With 3 left, buying 3 passes and leaves the line at 0, while buying 4 is refused whole;
    // there is no partial purchase.
    if (!line.infinite && line.count < amount) return false;
    // Widened before multiplying: 50,000 units at a cost of 50,000 make 2,500,000,000, which is
    // more than an int32_t can hold.
    const int64_t price = static_cast<int64_t>(amount) * item->cost;
    if (price > Coins::coins()) return false;
    if (!line.infinite) line.count -= amount;
    // This is not the first arm of the chain below: a treasure map is registered here, then still
    // goes through the stat orb test and, failing that, into the inventory.
    if (auto* map = dynamic_cast<ItemData_TreasureMap*>(item)) {
        TreasureMaps::GainTreasureMap(map);
        _boughtMap = true;
    }
    // A stat orb is not put in the inventory here. Its triggers are queued instead, and
    // CloseMerchant runs them.
    if (dynamic_cast<ItemData_StatOrb*>(item)) {
        _queuedStatOrbGainTriggers.insert(_queuedStatOrbGainTriggers.end(), _statOrbPurchasedTriggers.begin(),
                                          _statOrbPurchasedTriggers.end());
        _boughtStatOrb = true;
    } else {
        Inventory::AddItem(item, amount);
    }
    // The narrowing cast relies on the earlier check that the price is no higher than coins().
    Coins::RemoveCoins(static_cast<int32_t>(price));
    _boughtSomething = true;
    SaveStock();
    return true;
}

// ---- Menu scene ----------------------------------------------------------------------------------

void MerchantUI::Start() {
    // Waits for GridMenu_Merchant: with at least one player, initialise the merchant grid for the lead
    // player (it lists and buys Merchant::currentMerchant()'s stock).
}
