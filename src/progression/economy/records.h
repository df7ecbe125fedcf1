#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "progression/economy/achievement_sender.h"
#include "progression/economy/owned_assets.h"
#include "progression/economy/record_data.h"
#include "progression/economy/record_database.h"

namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// The records the player owns, in order of collection, saved as the chunk "records" (the
// database ids, "recordIDs") at every new one; it opens and closes the records menu scene.
// Emptied on the return to the main menu.
class Records {
public:
    static constexpr const char* fileID = "records";

    // Start-up hook (after the first scene has loaded): the menu events, the chunk, the return to the
    // menu.
    static void Initialize();

    // A record not owned: raises recordCollectedEvent, appends it, reports achievement "15" and
    // saves. Owned already: nothing.
    static void CollectRecord(RecordData* record);
    static bool HasRecord(const RecordData* record);
    static bool HasRecord(std::string_view id);  // the asset's own id, not the database id
    static void ClearRecords();

    static void OpenJukeBoxMenu();   // loads "JukeBoxMenu" beside the game
    static void CloseJukeBoxMenu();  // unloads it

    // ---- Queries ----------------------------------------------------------------------------------
    static const std::vector<engine::Ref<RecordData>>& ownedRecords() { return state->owned.owned(); }
    static RecordEvent& recordCollectedEvent() { return state->recordCollectedEvent; }
    static SaveChunk* saveChunk() { return state->owned.chunk(); }

    // ---- Receivers --------------------------------------------------------------------------------
    static void OpenJukeBoxReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    static void CloseJukeBoxReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    static void ChunkLoaded();
    static void ChunkSaved();
    static void QuitReceived();  // empties the list and closes the menu

private:
    struct State {
        OwnedAssets<RecordData> owned{"Records", "recordIDs", &RecordDatabase::GetIDFromRecord,
                                      &RecordDatabase::GetRecordFromID};
        RecordEvent recordCollectedEvent;
        AchievementSender sender;
    };
    static engine::ManagerState<State> state;
};
