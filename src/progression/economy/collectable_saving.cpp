/*
 * Keeps the set of taken pickup ids in memory and mirrors it in a save chunk. Collect adds an id
 * and asks Saving to write the chunk, for which ChunkSaved copies the whole set into the record.
 * ChunkLoaded goes the other way, replacing the set with the record's ids and then telling
 * listeners. IsCollected reads only the set, so its answer is that of the last load plus the
 * pickups taken since.
 */
#include "progression/economy/collectable_saving.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

engine::ManagerState<CollectableSaving::State> CollectableSaving::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "CollectableSaving.Initialize",
                                &CollectableSaving::Initialize);

constexpr const char* kCollectableIDs = "collectableIDs";
}  // namespace

void CollectableSaving::Initialize() {
    State& s = *state;
    if (!s.saveChunk) {
        s.saveChunk = std::make_unique<SaveChunk>(fileID);
        s.saveChunk->chunkSaveEvent().AddListener(&CollectableSaving::ChunkSaved);
        s.saveChunk->chunkLoadEvent().AddListener(&CollectableSaving::ChunkLoaded);
        Saving::AddSaveChunk(*s.saveChunk);
    }
    Quitting::quitToMenuEvent().AddListener(&CollectableSaving::QuitReceived);
}

void CollectableSaving::Collect(std::string_view id) {
    if (id.empty()) {
        engine::Log::Error(
            "CollectableSaving: a pickup without an id was recorded as taken; it is not recorded.");
        return;
    }
    state->collected.emplace(id);
    // Before Initialize has made the chunk, the id is only held in memory; the next save of the
    // chunk includes it, unless a load or a quit clears the set first.
    if (SaveChunk* chunk = state->saveChunk.get()) Saving::SaveChunk(*chunk);
}

bool CollectableSaving::IsCollected(std::string_view id) {
    return state->collected.find(id) != state->collected.end();
}

void CollectableSaving::ChunkSaved() {
    SaveChunk* chunk = state->saveChunk.get();
    if (!chunk) return;
    chunk->savableValues().SetStringArray(
        kCollectableIDs, std::vector<std::string>(state->collected.begin(), state->collected.end()));
}

void CollectableSaving::ChunkLoaded() {
    SaveChunk* chunk = state->saveChunk.get();
    if (!chunk) return;
    State& s = *state;
    // Cleared before the record is examined, so ids from the previous game cannot mix with the
    // loaded ones, and a record without the array leaves the set empty.
    s.collected.clear();
    const SaveChunk::SavableValues& record = chunk->savableValues();
    const LoadedValues loaded(*chunk);
    if (loaded.Require(record.HasStringArray(kCollectableIDs), kCollectableIDs,
                       "nothing is recorded as taken")) {
        const std::shared_ptr<SaveChunk::StringArray> ids = record.GetStringArray(kCollectableIDs);
        for (size_t i = 0; i < ids->values.size(); ++i) {
            const std::string& id = ids->values[i];
            if (id.empty()) {
                loaded.Warn(fmt::format("{}[{}]", kCollectableIDs, i), "is empty", "it is left out");
                continue;
            }
            s.collected.insert(id);  // a repeat is harmless: membership only
        }
    }
    // Raised last, so a listener that calls IsCollected gets the loaded answer, and raised even
    // when the record held no ids.
    s.collectablesLoaded.Invoke();
}

void CollectableSaving::QuitReceived() {
    // Nothing is saved here: writing the emptied set would wipe the ids from the saved game.
    state->collected.clear();
}
