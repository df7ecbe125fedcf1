/*
 * Holds the door progress in one shared state and mirrors it in a save chunk. A new door changes
 * the list and its region's counter first, then asks Saving to save the chunk; ChunkSaved copies
 * the state into the chunk's values when the save event comes, and ChunkLoaded copies them back.
 * Initialize has to run first, because until the chunk exists changes stay in memory and are not
 * saved.
 */
#include "story/activities/thrum.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

engine::ManagerState<Thrum::State> Thrum::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Thrum.Initialize", &Thrum::Initialize);

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void Thrum::Initialize() {
    State& s = *state;
    if (!s._saveChunk) {
        // Made once, and its listeners are attached before Saving learns of the chunk, so no save
        // or load can come while nobody answers.
        s._saveChunk = std::make_unique<SaveChunk>(_fileID);
        s._saveChunk->chunkSaveEvent().AddListener(&Thrum::ChunkSaved);
        s._saveChunk->chunkLoadEvent().AddListener(&Thrum::ChunkLoaded);
        Saving::AddSaveChunk(*s._saveChunk);
    }
    Quitting::quitToMenuEvent().AddListener(&Thrum::QuitReceived);
}

void Thrum::CompleteDoor(std::string_view id, MissionZone zone) {
    State& s = *state;
    // Leaving here for a known id keeps the counters in step with the list: completing one forest
    // door twice still counts 1.
    if (Contains(s._completedDoors, id)) return;
    s._completedDoors.emplace_back(id);
    switch (zone) {
        case MissionZone::Forest:
            ++s.forestDoorsComplete;
            break;
        case MissionZone::Mountain:
            ++s.mountainDoorsComplete;
            break;
        case MissionZone::City:
            ++s.cityDoorsComplete;
            break;
        default:
            break;
    }
    Save();
}

void Thrum::SeeDoor(std::string_view id) {
    if (Contains(state->_seenDoors, id)) return;
    state->_seenDoors.emplace_back(id);
    Save();
}

bool Thrum::IsDoorComplete(std::string_view id) {
    return Contains(state->_completedDoors, id);
}

bool Thrum::IsDoorSeen(std::string_view id) {
    return Contains(state->_seenDoors, id);
}

int32_t Thrum::DoorsCompleteInRegion(MissionZone zone) {
    switch (zone) {
        case MissionZone::Forest:
            return state->forestDoorsComplete;
        case MissionZone::Mountain:
            return state->mountainDoorsComplete;
        case MissionZone::City:
            return state->cityDoorsComplete;
        default:
            return 0;
    }
}

int32_t Thrum::DoorsInRegion(MissionZone zone) {
    switch (zone) {
        case MissionZone::Forest:
        case MissionZone::Mountain:
        case MissionZone::City:
            // The total comes from the enumerator's number, so renumbering MissionZone changes it:
            // a zone with value 2 has 7 - 2 = 5 doors.
            return 7 - static_cast<int32_t>(zone);
        default:
            return 0;
    }
}

void Thrum::Save() {
    if (state->_saveChunk) Saving::SaveChunk(*state->_saveChunk);
}

void Thrum::ChunkSaved() {
    const State& s = *state;
    if (!s._saveChunk) return;
    SaveChunk::SavableValues& values = s._saveChunk->savableValues();
    values.SetStringArray(kCompletedName, s._completedDoors);
    values.SetStringArray(kSeenName, s._seenDoors);
    values.SetInt(kForestName, s.forestDoorsComplete);
    values.SetInt(kMountainName, s.mountainDoorsComplete);
    values.SetInt(kCityName, s.cityDoorsComplete);
}

void Thrum::ChunkLoaded() {
    State& s = *state;
    if (!s._saveChunk) return;
    // The lists are filled by appending, so without clearing them doors of the slot played before
    // would remain.
    s._completedDoors.clear();
    s._seenDoors.clear();
    const LoadedValues loaded(*s._saveChunk);
    // An absent list is an empty one (a slot saved before any door was touched).
    const SaveChunk::SavableValues& stored = s._saveChunk->savableValues();
    loaded.AppendOnce(kCompletedName, stored.GetStringArray(kCompletedName)->values, s._completedDoors);
    loaded.AppendOnce(kSeenName, stored.GetStringArray(kSeenName)->values, s._seenDoors);
    // As stored, not recounted: a door of no region is in the list but in no counter.
    s.forestDoorsComplete = stored.GetInt(kForestName);
    s.mountainDoorsComplete = stored.GetInt(kMountainName);
    s.cityDoorsComplete = stored.GetInt(kCityName);
}

void Thrum::QuitReceived() {
    State& s = *state;
    // Just the progress goes; the chunk stays registered for the next slot. Save is not called, so
    // the emptied lists are not written over the stored progress.
    s._completedDoors.clear();
    s._seenDoors.clear();
    s.forestDoorsComplete = s.mountainDoorsComplete = s.cityDoorsComplete = 0;
}
