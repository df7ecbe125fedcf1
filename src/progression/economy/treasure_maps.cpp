/*
 * Static front for a single OwnedAssets list, which does the storing, saving and loading. The
 * start-up hook ties that list to its save chunk and to the return to the menu, and two small
 * converters translate between map assets and item database ids.
 */
#include "progression/economy/treasure_maps.h"

#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "progression/economy/item_database.h"

engine::ManagerState<TreasureMaps::State> TreasureMaps::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "TreasureMaps.Initialize",
                                &TreasureMaps::Initialize);
}  // namespace

void TreasureMaps::Initialize() {
    Quitting::quitToMenuEvent().AddListener(&TreasureMaps::ClearTreasureMaps);
    state->owned.MakeChunk(fileID, &TreasureMaps::ChunkSaved, &TreasureMaps::ChunkLoaded);
}

void TreasureMaps::GainTreasureMap(ItemData_TreasureMap* treasureMapData) {
    // Add tells whether the map was new, so a repeated gain writes no save.
    if (state->owned.Add(treasureMapData)) state->owned.Save();
}

void TreasureMaps::ClearTreasureMaps() {
    state->owned.Clear();
}

std::string TreasureMaps::IdOf(const ItemData_TreasureMap* map) {
    return ItemDatabase::GetIDFromItem(map);
}

ItemData_TreasureMap* TreasureMaps::FromId(std::string_view id) {
    // The item database can return another kind of item; the cast turns that into null.
    return dynamic_cast<ItemData_TreasureMap*>(ItemDatabase::GetItemFromID(id));
}

void TreasureMaps::ChunkSaved() {
    state->owned.WriteChunk();
}

void TreasureMaps::ChunkLoaded() {
    state->owned.ReadChunk();
}
