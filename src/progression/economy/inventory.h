#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "progression/economy/item_data.h"

class SaveChunk;
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// One owned line: an item and how many of it.
struct InventoryItem {
    engine::Ref<ItemData> itemData;
    int count = 0;
};

// What the player owns, shared by both local players: an ordered list of lines, normally one per
// item. Every gain and removal saves the chunk "inventory" at once, where each line is stored as the
// item's ItemDatabase id and its count ("itemIDs" and "counts", parallel arrays in list order).
//
// The save file is outside input: a load reads the two arrays up to the shorter one and leaves out
// ids that name no item, with a warning. Those lines are not thrown away: they are written back
// after the owned lines on every save until a load or the return to the menu replaces them, so an
// item dropped from the table (or a hand-edited file) costs the player nothing once it is back. An
// owned item that has no table row cannot be named in the file: its line is left out of the save
// with an error, never stored under an empty id.
class Inventory {
public:
    static constexpr const char* fileID = "inventory";

    // Start-up hook (after the first scene has loaded): the chunk, the gain and remove game events
    // and the return to the menu.
    static void Initialize();

    // ---- Changes (each saves the chunk) -----------------------------------------------------------
    // Adds `count` to every line of the item, or appends the line (item, count) when there is none;
    // a count of 0 or below still makes or keeps the line. No item logs an error and changes nothing.
    static void AddItem(ItemData* item, int count = 1);
    // Takes `count` from every line of the item, last to first, removing each line that reaches 0 or
    // below. Saves also when the item is not owned.
    static void RemoveItem(ItemData* item, int count = 1);

    // ---- Queries ----------------------------------------------------------------------------------
    static int ItemCount(const ItemData* item);  // the first line's count, 0 without one
    static bool HasItem(const ItemData* item);   // the first line's count is above 0
    // The lines. The inventory grid sorts them in place by inventoryPriority, and the next save keeps
    // that order.
    static std::vector<InventoryItem>& inventoryItems() { return state->inventoryItems; }
    static SaveChunk* saveChunk() { return state->saveChunk.get(); }  // none before start-up

    // ---- Receivers --------------------------------------------------------------------------------
    static void GainItemReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);  // "Item", "Count"
    static void RemoveItemReceived(
        const Corvo::Common::GameEvents::GameEventInfo& payload);  // "Item", "Count"
    static void ChunkSaved();
    static void ChunkLoaded();
    static void QuitReceived();  // empties the list

private:
    static void Save();

    struct State {
        std::vector<InventoryItem> inventoryItems;
        // Saved lines whose id named no item at the last load: (id, count), in saved order.
        std::vector<std::pair<std::string, int>> unresolvedLines;
        std::unique_ptr<SaveChunk> saveChunk;
    };
    static engine::ManagerState<State> state;
};
