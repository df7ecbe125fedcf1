/*
 * Holds two lists of crystal ids in memory and mirrors them in a save chunk. Registering an id
 * asks for a save, and the chunk's save event then has ChunkSaved write the lists into it. Loading
 * goes the other way: ChunkLoaded refills the lists and then tells its listeners. Initialize must
 * have run before anything reaches the chunk.
 */
#include "combat/camps/enemy_camp_saving.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

engine::ManagerState<EnemyCampSaving::State> EnemyCampSaving::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "EnemyCampSaving.Initialize",
                                &EnemyCampSaving::Initialize);

bool Contains(const std::vector<std::string>& set, std::string_view id) {
    return std::find(set.begin(), set.end(), id) != set.end();
}

void AddOnce(std::vector<std::string>& set, std::string_view id) {
    if (!Contains(set, id)) set.emplace_back(id);
}

// The stored set `name` into `set`, each id once: a hand-edited file may repeat one or lack the list.
void Read(const SaveChunk& chunk, const LoadedValues& loaded, const char* name,
          std::vector<std::string>& set) {
    // On a missing list the set stays as passed in, which is empty because ChunkLoaded has just
    // cleared it.
    if (!loaded.Require(chunk.savableValues().HasStringArray(name), name, "no crystal is read back as such"))
        return;
    loaded.AppendOnce(name, chunk.savableValues().GetStringArray(name)->values, set);
}
}  // namespace

void EnemyCampSaving::Initialize() {
    State& s = *state;
    // Guards against a second chunk with the same file id if this runs again.
    if (!s._saveChunk) {
        s._saveChunk = std::make_unique<SaveChunk>(fileID);
        s._saveChunk->chunkSaveEvent().AddListener(&EnemyCampSaving::ChunkSaved);
        s._saveChunk->chunkLoadEvent().AddListener(&EnemyCampSaving::ChunkLoaded);
        Saving::AddSaveChunk(*s._saveChunk);
    }
    Quitting::quitToMenuEvent().AddListener(&EnemyCampSaving::QuitReceived);
}

// Saves even when the id was already listed; only the list entry is made once.
void EnemyCampSaving::RegisterBrokenCrystal(std::string_view id) {
    AddOnce(state->_brokenCrystals, id);
    Save();
}

void EnemyCampSaving::RegisterSeenCrystal(std::string_view id) {
    AddOnce(state->_seenCrystals, id);
    Save();
}

bool EnemyCampSaving::IsCrystalBroken(std::string_view id) {
    return Contains(state->_brokenCrystals, id);
}

bool EnemyCampSaving::IsCrystalSeen(std::string_view id) {
    return Contains(state->_seenCrystals, id);
}

void EnemyCampSaving::Save() {
    // Before Initialize there is no chunk, so a registered id is kept in memory and nothing is
    // written.
    if (state->_saveChunk) Saving::SaveChunk(*state->_saveChunk);
}

// Answers the chunk's save event by putting the current lists into its values.
void EnemyCampSaving::ChunkSaved() {
    if (!state->_saveChunk) return;
    SaveChunk::SavableValues& values = state->_saveChunk->savableValues();
    values.SetStringArray(kBrokenName, state->_brokenCrystals);
    values.SetStringArray(kSeenName, state->_seenCrystals);
}

void EnemyCampSaving::ChunkLoaded() {
    if (!state->_saveChunk) return;
    // Emptied before reading, so ids of the game played before do not mix with the loaded ones.
    state->_brokenCrystals.clear();
    state->_seenCrystals.clear();
    const LoadedValues loaded(*state->_saveChunk);
    Read(*state->_saveChunk, loaded, kBrokenName, state->_brokenCrystals);
    Read(*state->_saveChunk, loaded, kSeenName, state->_seenCrystals);
    // Comes last because listeners such as RewardCrystal ask for their state in the handler and
    // must find both lists filled.
    state->_crystalsLoaded.Invoke();
}

// Clears memory only. No save is asked for here, as that would write the emptied lists over the
// player's progress.
void EnemyCampSaving::QuitReceived() {
    state->_brokenCrystals.clear();
    state->_seenCrystals.clear();
}
