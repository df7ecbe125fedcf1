#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/manager_state.h"
#include "story/missions/mission_data.h"

class SaveChunk;

// The progress of the puzzle-room doors for the whole run: which doors are completed (in the order
// they were) and seen, and how many doors each region has completed. Kept in the save chunk "thrum",
// saved at once on every change, filled when a slot loads and emptied on the return to the menu.
class Thrum {
public:
    using MissionZone = MissionData::MissionZone;

    static constexpr const char* _fileID = "thrum";
    static constexpr const char* kCompletedName = "completedDoors";
    static constexpr const char* kSeenName = "seenDoors";
    static constexpr const char* kForestName = "forestDoorsComplete";
    static constexpr const char* kMountainName = "mountainDoorsComplete";
    static constexpr const char* kCityName = "cityDoorsComplete";

    // Start-up hook (after the first scene has loaded): makes and registers the chunk and listens to
    // the return to the main menu.
    static void Initialize();

    // ---- Commands: each saves the chunk at once when it changes anything ---------------------------
    // Once per id: a repeat changes nothing and saves nothing. Only the forest, mountain and city
    // count toward a region.
    static void CompleteDoor(std::string_view id, MissionZone zone);
    static void SeeDoor(std::string_view id);  // once per id

    // ---- Queries ----------------------------------------------------------------------------------
    static bool IsDoorComplete(std::string_view id);
    static bool IsDoorSeen(std::string_view id);
    static int32_t DoorsCompleteInRegion(MissionZone zone);  // 0 for a zone that is no region
    static int32_t DoorsInRegion(MissionZone zone);          // 7 minus the zone: 6, 5, 4; else 0
    static const std::vector<std::string>& completedDoors() { return state->_completedDoors; }
    static const std::vector<std::string>& seenDoors() { return state->_seenDoors; }
    static SaveChunk* saveChunk() { return state->_saveChunk.get(); }  // none before start-up

    // ---- Answers ----------------------------------------------------------------------------------
    static void ChunkSaved();   // the five keys from the current state
    static void ChunkLoaded();  // lists and counters replaced by the stored ones (absent: empty, 0)
    static void QuitReceived();

private:
    static void Save();

    struct State {
        std::vector<std::string> _completedDoors;  // completion order, each id once
        std::vector<std::string> _seenDoors;       // each id once
        int32_t forestDoorsComplete = 0;
        int32_t mountainDoorsComplete = 0;
        int32_t cityDoorsComplete = 0;
        std::unique_ptr<SaveChunk> _saveChunk;
    };
    static engine::ManagerState<State> state;
};
