#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "progression/economy/item_data_treasure_map.h"
#include "progression/economy/owned_assets.h"

// The treasure maps the player owns, in the order they were gained, saved as the chunk
// "treasuremaps" (their ItemDatabase ids, "treasuremapIDs"). Owning a map puts its places on the
// map page the next time it opens. Emptied on the return to the main menu.
class TreasureMaps {
public:
    static constexpr const char* fileID = "treasuremaps";

    // Start-up hook (after the first scene has loaded): the chunk and the return to the menu.
    static void Initialize();

    // Appends a map not owned and saves at once; owned already: nothing.
    static void GainTreasureMap(ItemData_TreasureMap* treasureMapData);
    static void ClearTreasureMaps();

    static const std::vector<engine::Ref<ItemData_TreasureMap>>& ownedTreasureMaps() {
        return state->owned.owned();
    }
    static SaveChunk* saveChunk() { return state->owned.chunk(); }

    static void ChunkSaved();
    static void ChunkLoaded();  // a stored id of an item that is no treasure map is kept unowned

private:
    static std::string IdOf(const ItemData_TreasureMap* map);
    static ItemData_TreasureMap* FromId(std::string_view id);

    struct State {
        OwnedAssets<ItemData_TreasureMap> owned{"TreasureMaps", "treasuremapIDs", &TreasureMaps::IdOf,
                                                &TreasureMaps::FromId};
    };
    static engine::ManagerState<State> state;
};
