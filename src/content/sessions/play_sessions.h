#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/manager_state.h"
#include "progression/saving/save_chunk.h"

namespace veyran::content {

// The shipped world's own save chunk "sessions": how many sessions were played on this save
// folder. Each launch reads the count back from the slot, says in the log what it found, and saves
// the count with this session added, so a second launch on the same folder shows the slot was read.
// The log tells what happened: nothing saved yet (a first session), a count that could not be
// parsed (counted again from this session), a file that could not be read (this session is not
// counted and the file is left alone), and whether the save of the new count reached the disk.
class PlaySessions {
public:
    static constexpr std::string_view kChunkID = "sessions";

    // Start-up hook of the phase after the first scene, as the game's managers of progress do.
    static void Initialize();

    // Queries
    static int32_t sessionsBefore() { return state->_sessionsBefore; }  // as read back; 0 when none saved
    static int32_t sessions() { return state->_sessions; }              // this one included, once counted
    static bool counted() { return state->_counted; }                   // this session was added
    static bool recorded() { return state->_recorded; }  // the count with this session reached the disk
    static SaveChunk* chunk() { return state->_chunk.get(); }

private:
    static void ChunkSaved();
    static void ChunkLoaded();
    static void LoadFailed(SaveChunk::LoadFailure failure);
    static void CountThisSession();
    static void SaveAnswered(const std::string& fullChunkID, bool saved);  // Saving::chunkSavedEvent

    struct State {
        std::unique_ptr<SaveChunk> _chunk;
        int32_t _sessionsBefore = 0;  // sessions saved before this launch
        int32_t _sessions = 0;        // what the chunk stores once this session is counted
        bool _counted = false;
        bool _savePending = false;  // the count's save was asked for and not yet answered
        bool _recorded = false;
    };
    static engine::ManagerState<State> state;
};

}  // namespace veyran::content
