#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"

class SaveChunk;

// The identifiers of every one-off pickup taken (stat orbs and other collectables), so each stays
// gone across scene reloads and saved games. Saved whole as the chunk "collectables" on every
// collection; emptied on the return to the main menu, when the menu's world has them all again.
class CollectableSaving {
public:
    static constexpr const char* fileID = "collectables";

    // Start-up hook (after the first scene has loaded): the chunk and the return to the menu.
    static void Initialize();

    // ---- Changes ----------------------------------------------------------------------------------
    // Records the id and saves the chunk, also when it was recorded already. An empty id is
    // refused with an error: it would mark every pickup without an id as taken.
    static void Collect(std::string_view id);

    // ---- Queries ----------------------------------------------------------------------------------
    static bool IsCollected(std::string_view id);
    static const std::set<std::string, std::less<>>& collected() { return state->collected; }
    static SaveChunk* saveChunk() { return state->saveChunk.get(); }  // none before start-up
    // Raised after the chunk has been read, for pickups already standing.
    static Corvo::Common::Utility::SecureEvent<>& collectablesLoaded() { return state->collectablesLoaded; }

    // ---- Receivers --------------------------------------------------------------------------------
    static void ChunkSaved();
    static void ChunkLoaded();
    static void QuitReceived();  // empties the set

private:
    struct State {
        std::set<std::string, std::less<>> collected;  // sorted, so the saved text is stable
        std::unique_ptr<SaveChunk> saveChunk;
        Corvo::Common::Utility::SecureEvent<> collectablesLoaded;
    };
    static engine::ManagerState<State> state;
};
