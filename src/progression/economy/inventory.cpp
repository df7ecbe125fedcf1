/*
 * Holds the owned items in memory and mirrors them in a save chunk. Game events and direct callers
 * end in AddItem or RemoveItem, which change the list and then call Save; the chunk's save event
 * leads to ChunkSaved, which turns the lines into two arrays, and its load event to ChunkLoaded,
 * which rebuilds the lines from them. Saved ids that match no item travel in a second list beside
 * the owned lines, so both lists must be cleared, loaded and written together.
 */
#include "progression/economy/inventory.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/item_database.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

engine::ManagerState<Inventory::State> Inventory::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Inventory.Initialize",
                                &Inventory::Initialize);

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

// Both the save and the load use these keys. Renaming one makes existing saves lack that array,
// and the inventory then starts empty.
constexpr const char* kCounts = "counts";
constexpr const char* kItemIDs = "itemIDs";
}  // namespace

void Inventory::Initialize() {
    State& s = *state;
    // Creates and registers the chunk once per State. Its listeners are attached before Saving
    // learns of it, so a save or load from then on reaches them.
    if (!s.saveChunk) {
        s.saveChunk = std::make_unique<SaveChunk>(fileID);
        s.saveChunk->chunkSaveEvent().AddListener(&Inventory::ChunkSaved);
        s.saveChunk->chunkLoadEvent().AddListener(&Inventory::ChunkLoaded);
        Saving::AddSaveChunk(*s.saveChunk);
    }
    if (GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventManager::AddListener(globals->gainItemEvent.Get(), &Inventory::GainItemReceived);
        GameEventManager::AddListener(globals->removeItemEvent.Get(), &Inventory::RemoveItemReceived);
    }
    Quitting::quitToMenuEvent().AddListener(&Inventory::QuitReceived);
}

// ---- Changes -------------------------------------------------------------------------------------

void Inventory::AddItem(ItemData* item, int count) {
    if (!item) {
        engine::Log::Error("Inventory: AddItem was given no item ({} units); nothing is added.", count);
        return;
    }
    bool found = false;
    for (InventoryItem& line : state->inventoryItems) {
        if (line.itemData.Get() != item) continue;
        line.count += count;
        found = true;
    }
    if (!found) state->inventoryItems.push_back({item, count});
    Save();
}

void Inventory::RemoveItem(ItemData* item, int count) {
    if (!item) {
        engine::Log::Error("Inventory: RemoveItem was given no item ({} units); nothing is removed.", count);
        return;
    }
    std::vector<InventoryItem>& lines = state->inventoryItems;
    // Runs backwards because erasing a line shifts only the lines after it, which have been
    // visited already. The test comes before the decrement, so the index ends at 0 without
    // wrapping and an empty list is skipped.
    for (size_t i = lines.size(); i-- > 0;) {
        if (lines[i].itemData.Get() != item) continue;
        lines[i].count -= count;
        // Removing 5 from a line of 3 gives -2 and erases the line; the shortfall is not carried
        // over.
        if (lines[i].count <= 0) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Save();
}

void Inventory::Save() {
    // Before Initialize has made the chunk, a change stays in memory only.
    if (SaveChunk* chunk = state->saveChunk.get()) Saving::SaveChunk(*chunk);
}

// ---- Queries -------------------------------------------------------------------------------------

int Inventory::ItemCount(const ItemData* item) {
    // The null test keeps a missing item from matching a line whose own reference is empty.
    for (const InventoryItem& line : state->inventoryItems)
        if (item && line.itemData.Get() == item) return line.count;
    return 0;
}

bool Inventory::HasItem(const ItemData* item) {
    return ItemCount(item) > 0;
}

// ---- Receivers -----------------------------------------------------------------------------------

void Inventory::GainItemReceived(const GameEventInfo& payload) {
    AddItem(payload.GetObject<ItemData>("Item"), payload.GetInt("Count"));
}

void Inventory::RemoveItemReceived(const GameEventInfo& payload) {
    RemoveItem(payload.GetObject<ItemData>("Item"), payload.GetInt("Count"));
}

void Inventory::ChunkSaved() {
    SaveChunk* chunk = state->saveChunk.get();
    if (!chunk) return;
    std::vector<int32_t> counts;
    std::vector<std::string> itemIDs;
    counts.reserve(state->inventoryItems.size() + state->unresolvedLines.size());
    itemIDs.reserve(counts.capacity());
    for (const InventoryItem& line : state->inventoryItems) {
        const ItemData* item = line.itemData.Get();
        std::string id = ItemDatabase::GetIDFromItem(item);
        // The skip comes before both pushes, so the two arrays stay aligned. An empty id would be
        // dropped by ChunkLoaded anyway.
        if (id.empty()) {
            engine::Log::Error(
                "Inventory: {} has no row in the ItemDatabase, so its line ({} units) cannot be named in the "
                "save "
                "and is left out of it; add the item to the database.",
                item ? "item \"" + item->name() + "\"" : std::string("an item that is no longer loaded"),
                line.count);
            continue;
        }
        counts.push_back(line.count);
        itemIDs.push_back(std::move(id));
    }
    // Two owned lines and one unresolved line give arrays of three entries, the unresolved one
    // last.
    for (const auto& [id, count] : state->unresolvedLines) {
        counts.push_back(count);
        itemIDs.push_back(id);
    }
    chunk->savableValues().SetIntArray(kCounts, std::move(counts));
    chunk->savableValues().SetStringArray(kItemIDs, std::move(itemIDs));
}

void Inventory::ChunkLoaded() {
    SaveChunk* chunk = state->saveChunk.get();
    if (!chunk) return;
    State& s = *state;
    // Cleared before the record is checked, so an incomplete one leaves an empty inventory and not
    // the lines of the game before.
    s.inventoryItems.clear();
    s.unresolvedLines.clear();
    const SaveChunk::SavableValues& record = chunk->savableValues();
    const LoadedValues loaded(*chunk);
    // The second check runs only when the first passes, so a record without counts is not also
    // checked for ids.
    const bool complete =
        loaded.Require(record.HasIntArray(kCounts), kCounts, "the inventory starts empty") &&
        loaded.Require(record.HasStringArray(kItemIDs), kItemIDs, "the inventory starts empty");
    if (!complete) return;
    // Held: an absent array reads as a fresh wrapper that lives only as long as its pointer.
    const std::shared_ptr<SaveChunk::IntArray> countArray = record.GetIntArray(kCounts);
    const std::shared_ptr<SaveChunk::StringArray> idArray = record.GetStringArray(kItemIDs);
    const std::vector<int32_t>& counts = countArray->values;
    const std::vector<std::string>& itemIDs = idArray->values;
    // With three ids and two counts, only the first two lines are read.
    const size_t lines = loaded.Paired({{kItemIDs, itemIDs.size()}, {kCounts, counts.size()}});
    // These views point into the strings of idArray, which stays held and unchanged for the whole
    // loop.
    std::vector<std::string_view> seen;
    for (size_t i = 0; i < lines; ++i) {
        const std::string& id = itemIDs[i];
        const std::string entry = fmt::format("{}[{}]", kItemIDs, i);
        // A line that reaches 0 is removed, so no saved line holds fewer than one unit.
        if (counts[i] <= 0) {
            loaded.Warn(entry, fmt::format("(\"{}\") holds {} units", LoadedValues::Shown(id), counts[i]),
                        "the line is dropped");
            continue;
        }
        if (id.empty()) {
            loaded.Warn(entry, fmt::format("({} units) names no item", counts[i]), "the line is dropped");
            continue;
        }
        // Lines dropped above were not recorded: an id saved with 0 units and again with 3 keeps
        // the 3.
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            loaded.Warn(entry,
                        fmt::format("(\"{}\", {} units) repeats an item of an earlier line",
                                    LoadedValues::Shown(id), counts[i]),
                        "the first line is kept");
            continue;
        }
        // Recorded before the lookup, so a repeated id is also caught when it names no item.
        seen.push_back(id);
        if (ItemData* item = ItemDatabase::GetItemFromID(id)) {
            s.inventoryItems.push_back({item, counts[i]});
            continue;
        }
        loaded.Warn(
            entry,
            fmt::format("(\"{}\", {} units) is in no ItemDatabase row", LoadedValues::Shown(id), counts[i]),
            "it is left out of the inventory and kept in the save");
        s.unresolvedLines.emplace_back(id, counts[i]);
    }
}

// Clears memory without calling Save, which would put an empty inventory in the chunk.
void Inventory::QuitReceived() {
    state->inventoryItems.clear();
    state->unresolvedLines.clear();
}
