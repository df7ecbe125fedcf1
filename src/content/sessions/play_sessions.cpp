#include "content/sessions/play_sessions.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "progression/platform/platform_serialization.h"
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
    Saving::AddSaveChunk(*state->_chunk);
    // A first launch has nothing stored: the back end answers with a failure, not a loaded text.
    if (auto* backEnd = Saving::platformSerializer())
        backEnd->dataLoadFailedEvent().AddListener(&PlaySessions::LoadFailed);
    Saving::LoadChunk(*state->_chunk);
}

// Until this session is counted the record keeps what was read back, so an early save loses nothing.
void PlaySessions::ChunkSaved() {
    if (state->_counted) state->_chunk->savableValues().SetInt(kSessions, state->_sessions);
}

void PlaySessions::ChunkLoaded() {
    const int32_t stored = std::max(0, state->_chunk->savableValues().GetInt(kSessions));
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

void PlaySessions::LoadFailed(const std::string& key) {
    if (!state->_chunk || key != state->_chunk->fullChunkID()) return;
    engine::Log::Message("Play sessions: nothing saved on this save folder yet; this is the first session.");
    CountThisSession();
}

void PlaySessions::CountThisSession() {
    if (state->_counted) return;
    state->_counted = true;
    state->_sessions = state->_sessionsBefore < INT32_MAX ? state->_sessionsBefore + 1
                                                          : state->_sessionsBefore;  // a hand-edited count
    Saving::SaveChunk(*state->_chunk);
    engine::Log::Message("Play sessions: session {} recorded in \"saving.{}.{}\".", state->_sessions,
                         Saving::activeSlot()->slotID(), kChunkID);
}

}  // namespace veyran::content
