#include "content/sessions/play_sessions.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

namespace veyran::content {

engine::ManagerState<PlaySessions::State> PlaySessions::state;

namespace {
const engine::StartupHook kStartup(engine::StartupPhase::AfterSceneLoad, "PlaySessions.Initialize",
                                   &PlaySessions::Initialize);
constexpr const char* kSessions = "sessions";
}  // namespace

void PlaySessions::Initialize() {
    state->_chunk = std::make_unique<SaveChunk>(std::string(kChunkID));
    state->_chunk->chunkSaveEvent().AddListener(&PlaySessions::ChunkSaved);
    state->_chunk->chunkLoadEvent().AddListener(&PlaySessions::ChunkLoaded);
    state->_chunk->chunkLoadFailedEvent().AddListener(&PlaySessions::LoadFailed);
    Saving::AddSaveChunk(*state->_chunk);
    Saving::chunkSavedEvent().AddListener(&PlaySessions::SaveAnswered);
    Saving::LoadChunk(*state->_chunk);
}

// Until this session is counted the record keeps what was read back, so an early save loses nothing.
void PlaySessions::ChunkSaved() {
    if (state->_counted) state->_chunk->savableValues().SetInt(kSessions, state->_sessions);
}

void PlaySessions::ChunkLoaded() {
    const SaveChunk::SavableValues& record = state->_chunk->savableValues();
    const LoadedValues loaded(*state->_chunk);
    int32_t stored = 0;
    // One below the largest: this session must still fit.
    if (loaded.Require(record.HasInt(kSessions), kSessions, "no earlier session is counted"))
        stored = loaded.Clamp(kSessions, record.GetInt(kSessions), 0, INT32_MAX - 1);
    if (state->_counted) {  // a later load of the whole slot: the stored count already holds this session
        state->_sessions = stored;
        return;
    }
    state->_sessionsBefore = stored;
    engine::Log::Message(
        "Play sessions: read back from the save slot: {} earlier session(s) on this save folder.",
        state->_sessionsBefore);
    CountThisSession();
}

void PlaySessions::LoadFailed(SaveChunk::LoadFailure failure) {
    using LoadFailure = SaveChunk::LoadFailure;
    switch (failure) {
        case LoadFailure::NothingStored:
            engine::Log::Message(
                "Play sessions: nothing saved on this save folder yet; this is the first session.");
            break;
        case LoadFailure::Unparsable:
            engine::Log::Warning(
                "Play sessions: the stored count could not be read (see above); counting starts again with "
                "this session.");
            break;
        case LoadFailure::Unreadable:
            // Its file may still hold the count: nothing is written over it, and nothing is counted.
            engine::Log::Warning(
                "Play sessions: the save file of the count could not be read; this session is not counted, "
                "and "
                "the file is left as it is.");
            return;
        case LoadFailure::NoSlot:
            return;  // logged by the chunk; the load the game asked for is queued until the slot is active
    }
    CountThisSession();
}

void PlaySessions::CountThisSession() {
    if (state->_counted) return;
    state->_counted = true;
    state->_sessions = state->_sessionsBefore + 1;  // the load kept the count below the largest
    state->_savePending = true;
    Saving::SaveChunk(*state->_chunk);
    // The desktop back end answers inside the call. No answer means the save never reached a back
    // end: the save manager refused it and said why.
    if (state->_savePending && Saving::platformSerializer()) {
        state->_savePending = false;
        engine::Log::Warning("Play sessions: session {} is not recorded: its save was refused.",
                             state->_sessions);
    }
}

void PlaySessions::SaveAnswered(const std::string& fullChunkID, bool saved) {
    if (!state->_savePending || !state->_chunk || !state->_chunk->IsFullChunkID(fullChunkID)) return;
    state->_savePending = false;
    state->_recorded = saved;
    if (saved)
        engine::Log::Message("Play sessions: session {} recorded in \"{}\".", state->_sessions,
                             state->_chunk->fullChunkID());
    else
        engine::Log::Warning("Play sessions: session {} is not recorded: its save did not reach the disk.",
                             state->_sessions);
}

}  // namespace veyran::content
