#include "content/sessions/play_sessions.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "progression/platform/platform_serialization.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

namespace veyran::content {

namespace {
const engine::StaticReset kReset(&PlaySessions::ResetState);
const engine::StartupHook kStartup(engine::StartupPhase::AfterSceneLoad, "PlaySessions.Initialize",
                                   &PlaySessions::Initialize);
constexpr const char* kSessions = "sessions";
}  // namespace

void PlaySessions::ResetState() {
    _chunk.reset();
    _sessionsBefore = 0;
    _sessions = 0;
    _counted = false;
}

void PlaySessions::Initialize() {
    _chunk = std::make_unique<SaveChunk>(std::string(kChunkID));
    _chunk->chunkSaveEvent().AddListener(&PlaySessions::ChunkSaved);
    _chunk->chunkLoadEvent().AddListener(&PlaySessions::ChunkLoaded);
    Saving::AddSaveChunk(*_chunk);
    // A first launch has nothing stored: the back end answers with a failure, not a loaded text.
    if (auto* backEnd = Saving::platformSerializer())
        backEnd->dataLoadFailedEvent().AddListener(&PlaySessions::LoadFailed);
    Saving::LoadChunk(*_chunk);
}

// Until this session is counted the record keeps what was read back, so an early save loses nothing.
void PlaySessions::ChunkSaved() {
    if (_counted) _chunk->savableValues().SetInt(kSessions, _sessions);
}

void PlaySessions::ChunkLoaded() {
    const int32_t stored = std::max(0, _chunk->savableValues().GetInt(kSessions));
    if (_counted) {  // a later load of the whole slot: the stored count already holds this session
        _sessions = stored;
        return;
    }
    _sessionsBefore = stored;
    engine::Log::Message("Play sessions: read back from the save slot: " + std::to_string(_sessionsBefore) +
                         " earlier session(s) on this save folder.");
    CountThisSession();
}

void PlaySessions::LoadFailed(const std::string& key) {
    if (!_chunk || key != _chunk->fullChunkID()) return;
    engine::Log::Message("Play sessions: nothing saved on this save folder yet; this is the first session.");
    CountThisSession();
}

void PlaySessions::CountThisSession() {
    if (_counted) return;
    _counted = true;
    _sessions = _sessionsBefore < INT32_MAX ? _sessionsBefore + 1 : _sessionsBefore;  // a hand-edited count
    Saving::SaveChunk(*_chunk);
    engine::Log::Message("Play sessions: session " + std::to_string(_sessions) + " recorded in \"saving." +
                         Saving::activeSlot()->slotID() + "." + std::string(kChunkID) + "\".");
}

}  // namespace veyran::content
