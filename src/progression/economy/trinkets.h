#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "progression/economy/achievement_sender.h"
#include "progression/economy/owned_assets.h"
#include "progression/economy/trinket_data.h"
#include "progression/economy/trinket_database.h"

namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// The trinkets the player owns, in order of collection, saved as the chunk "trinkets" (the
// database ids, "trinketIDs") at every new one; it opens and closes the trinkets menu scene.
// Emptied on the return to the main menu.
class Trinkets {
public:
    static constexpr const char* fileID = "trinkets";

    // Start-up hook (after the first scene has loaded): the menu events, the chunk, the return to the
    // menu.
    static void Initialize();

    // A trinket not owned: raises trinketCollectedEvent, appends it, reports achievement "22" and
    // saves. Owned already: nothing.
    static void CollectTrinket(TrinketData* trinket);
    static bool HasTrinket(const TrinketData* trinket);
    static bool HasTrinket(std::string_view id);  // the asset's own id, not the database id
    static void ClearTrinkets();

    static void OpenTrinketsMenu();   // loads "TrinketsMenu" beside the game
    static void CloseTrinketsMenu();  // unloads it

    // ---- Queries ----------------------------------------------------------------------------------
    static const std::vector<engine::Ref<TrinketData>>& ownedTrinkets() { return state->owned.owned(); }
    static TrinketEvent& trinketCollectedEvent() { return state->trinketCollectedEvent; }
    static SaveChunk* saveChunk() { return state->owned.chunk(); }

    // ---- Receivers --------------------------------------------------------------------------------
    static void OpenTrinketsReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    static void CloseTrinketsReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    static void ChunkLoaded();
    static void ChunkSaved();
    static void QuitReceived();  // empties the list and closes the menu

private:
    struct State {
        OwnedAssets<TrinketData> owned{"Trinkets", "trinketIDs", &TrinketDatabase::GetIDFromTrinket,
                                       &TrinketDatabase::GetTrinketFromID};
        TrinketEvent trinketCollectedEvent;
        AchievementSender sender;
    };
    static engine::ManagerState<State> state;
};
