#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"

class SaveChunk;

// Which reward crystals the player has seen (their camp has spawned) and which are broken, kept for
// the whole run in the save chunk "enemycamps" and emptied on the return to the main menu. The
// enemies of a camp are never saved; only its crystal is.
class EnemyCampSaving {
public:
    static constexpr const char* fileID = "enemycamps";
    static constexpr const char* kBrokenName = "crystalIDs";
    static constexpr const char* kSeenName = "seenIDs";

    // Start-up hook (after the first scene has loaded): makes and registers the chunk and listens to
    // the return to the main menu.
    static void Initialize();

    // Each adds the id (once) and saves the chunk at once.
    static void RegisterBrokenCrystal(std::string_view id);
    static void RegisterSeenCrystal(std::string_view id);
    static bool IsCrystalBroken(std::string_view id);
    static bool IsCrystalSeen(std::string_view id);

    // ---- Answers ----------------------------------------------------------------------------------
    static void ChunkSaved();   // both sets, in the order their ids arrived
    static void ChunkLoaded();  // both sets replaced (a missing name reads as empty), then crystalsLoaded
    static void QuitReceived();

    // ---- Queries ----------------------------------------------------------------------------------
    static Corvo::Common::Utility::SecureEvent<>& crystalsLoaded() { return state->_crystalsLoaded; }
    static const std::vector<std::string>& brokenCrystals() { return state->_brokenCrystals; }
    static const std::vector<std::string>& seenCrystals() { return state->_seenCrystals; }
    static SaveChunk* saveChunk() { return state->_saveChunk.get(); }  // none before start-up

private:
    static void Save();

    struct State {
        // Few camps: a list keeps the order of arrival, which the file shows.
        std::vector<std::string> _brokenCrystals;
        std::vector<std::string> _seenCrystals;
        std::unique_ptr<SaveChunk> _saveChunk;
        Corvo::Common::Utility::SecureEvent<> _crystalsLoaded;
    };
    static engine::ManagerState<State> state;
};
