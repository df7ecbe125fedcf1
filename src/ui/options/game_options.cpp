/*
 * Connects the options chunk to the save manager and passes the chunk's own events on to the
 * option rows. Load and Save only make requests; the outcome comes back through the three Chunk
 * handlers.
 */
#include "ui/options/game_options.h"

#include <string>

#include "engine/runtime/startup.h"
#include "progression/saving/saving.h"

engine::ManagerState<GameOptions::State> GameOptions::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "GameOptions.Initialize",
                                &GameOptions::Initialize);
}  // namespace

void GameOptions::Initialize() {
    State& s = *state;
    // A second call must not replace the chunk or add the listeners twice.
    if (s._saveChunk) return;
    s._saveChunk = std::make_unique<SaveChunk>(std::string(_fileID));
    s._saveChunk->chunkSaveEvent().AddListener(&GameOptions::ChunkSaved);
    s._saveChunk->chunkLoadEvent().AddListener(&GameOptions::ChunkLoaded);
    s._saveChunk->chunkLoadFailedEvent().AddListener(&GameOptions::ChunkNotLoaded);
    // Comes after the chunk's listeners are added, so that no result of this first read is missed.
    Load();
    Saving::AddSaveChunk(*s._saveChunk);
    Saving::activeSlotLoadedEvent().AddListener(&GameOptions::Load);
}

void GameOptions::Load() {
    if (SaveChunk* chunk = saveChunk()) Saving::LoadChunk(*chunk);
}

void GameOptions::Save() {
    // The record always exists on the chunk; a save writes whatever the rows put into it.
    if (SaveChunk* chunk = saveChunk()) Saving::SaveChunk(*chunk);
}

void GameOptions::ChunkSaved() {
    // Listeners get a pointer to the chunk's own record, so what they write lands in it directly.
    if (SaveChunk* chunk = saveChunk()) state->_optionsSavedEvent.Invoke(&chunk->savableValues());
}

void GameOptions::ChunkLoaded() {
    if (SaveChunk* chunk = saveChunk()) state->_optionsLoadedEvent.Invoke(&chunk->savableValues());
}

void GameOptions::ChunkNotLoaded(SaveChunk::LoadFailure) {
    state->_optionsNotLoadedEvent.Invoke();
}
