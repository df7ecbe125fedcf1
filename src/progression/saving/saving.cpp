#include "progression/saving/saving.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "progression/platform/platform.h"
#include "progression/platform/platform_serialization.h"
#include "progression/saving/save_chunk.h"

engine::ManagerState<Saving::State> Saving::state;

namespace {
const engine::StartupHook kStartup(engine::StartupPhase::BeforeSceneLoad, "Saving.InitializeSaving",
                                   &Saving::InitializeSaving);

using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformSerialization;
}  // namespace

// ---- Start-up ------------------------------------------------------------------------------------

void Saving::InitializeSaving() {
    State& s = *state;
    s.saveSlots.clear();
    s.saveSlots.push_back(std::make_unique<SaveSlot>("slot1"));
    s.activeSlot = nullptr;
    s.platformSerializer = Platform::serialization();
    if (!s.platformSerializer) {
        engine::Log::Error(
            "Saving: the platform registry holds no save back end; nothing is saved or loaded this run.");
        return;
    }
    s.platformSerializer->Initialize();
    s.platformSerializer->storageCreated().AddListener(&Saving::LoadSlots);
    if (s.platformSerializer->initialized()) LoadSlots();
}

PlatformSerialization* Saving::platformSerializer() {
    // The registry owns the back end; one it no longer holds must not be reached through a stale pointer.
    PlatformSerialization* backEnd = state->platformSerializer;
    return backEnd && backEnd == Platform::serialization() ? backEnd : nullptr;
}

void Saving::LoadSlots() {
    State& s = *state;
    if (s.saveSlots.empty() || !platformSerializer()) {
        engine::Log::Error(
            "Saving: the save slots can't be loaded before the save system has started with a save back "
            "end.");
        return;
    }
    SetActiveSlot(s.saveSlots.front().get());
    for (::SaveChunk* chunk : s.cachedChunks) s.activeSlot->AddSaveChunk(*chunk);
    s.cachedChunks.clear();
    for (const auto& slot : s.saveSlots) slot->Load();
    s.activeSlotLoadedEvent.Invoke();
    // Moved out before running: a load answered inside the call may reach code that starts LoadSlots
    // again (a second storageCreated), which must not run these twice.
    std::vector<std::function<void()>> actions = std::move(s.cachedActionsBeforeActiveSlot);
    s.cachedActionsBeforeActiveSlot.clear();
    for (const auto& action : actions) action();
}

void Saving::SetActiveSlot(SaveSlot* slot) {
    state->activeSlot = slot;
}

// ---- Registration --------------------------------------------------------------------------------

void Saving::AddSaveChunk(::SaveChunk& chunk) {
    State& s = *state;
    if (s.activeSlot) {
        // A chunk that comes after the slot was read (a scene's chunk, or one added in a later
        // version) joins the stored list too, or whole-slot loads would never reach it.
        if (s.activeSlot->AddSaveChunk(chunk)) s.activeSlot->Save();
        return;
    }
    if (std::find(s.cachedChunks.begin(), s.cachedChunks.end(), &chunk) != s.cachedChunks.end()) return;
    s.cachedChunks.push_back(&chunk);
}

void Saving::ForgetChunk(const ::SaveChunk& chunk) {
    std::erase(state->cachedChunks, &chunk);
}

// ---- Requests ------------------------------------------------------------------------------------

std::string Saving::FullChunkID(const std::string& chunkID) {
    return "saving." + state->activeSlot->slotID() + "." + chunkID;
}

void Saving::ChunkLoaded(const ::SaveChunk& chunk) {
    State& s = *state;
    if (s.withheldChunks.erase(chunk.chunkID()) != 0 && s.reportedChunks.erase(chunk.chunkID()) != 0)
        engine::Log::Message("Saving: chunk \"{}\" has loaded after all; it is saved again.",
                             chunk.chunkID());
}

void Saving::ChunkWritten(const std::string& fullID, bool stored) {
    state->chunkSavedEvent.Invoke(fullID, stored);
}

bool Saving::Withheld(const std::string& chunkID) {
    if (state->withheldChunks.count(chunkID) == 0) return false;
    engine::Log::Error(
        "Saving: chunk \"{}\" is not saved: it has not loaded from the continued slot, and its fresh "
        "state would replace the stored one. It is saved again once it has loaded.",
        chunkID);
    return true;
}

void Saving::ReportChunksNotLoaded() {
    State& s = *state;
    for (const std::string& id : s.withheldChunks) {
        if (!s.reportedChunks.insert(id).second) continue;
        engine::Log::Error(
            "Saving: chunk \"{}\" of the continued slot has not loaded in time; it is not saved until it "
            "loads, so the stored game is kept.",
            id);
    }
}

void Saving::SaveChunk(::SaveChunk& chunk) {
    State& s = *state;
    // An empty identifier would make every chunk save; before the slot is read that would write
    // fresh state over the stored game.
    if (!s.activeSlot) {
        engine::Log::Warning(
            "Saving: chunk \"{}\" is not saved, no save slot is active yet (the save back end is not ready).",
            chunk.chunkID());
        return;
    }
    if (Withheld(chunk.chunkID())) return;
    s.saveEvent.Invoke(FullChunkID(chunk.chunkID()));
}

void Saving::LoadChunk(::SaveChunk& chunk) {
    State& s = *state;
    if (s.activeSlot) {
        s.loadEvent.Invoke(FullChunkID(chunk.chunkID()));
        return;
    }
    // The identifier, not the chunk: a scene chunk may be gone by the time the slot is active.
    s.cachedActionsBeforeActiveSlot.push_back(
        [chunkID = chunk.chunkID()] { state->loadEvent.Invoke(FullChunkID(chunkID)); });
}

void Saving::SaveActiveSlot() {
    State& s = *state;
    if (!s.activeSlot) {
        engine::Log::Warning("Saving: the slot is not saved, no save slot is active yet.");
        return;
    }
    // A copy: a save handler may register a chunk, which appends to the list being walked.
    const std::vector<std::string> ids = s.activeSlot->saveChunkIDs();
    for (const std::string& id : ids)
        if (!Withheld(id)) s.saveEvent.Invoke(FullChunkID(id));
}

void Saving::LoadActiveSlot() {
    State& s = *state;
    if (!s.activeSlot) LoadSlots();
    if (!s.activeSlot) return;
    const std::vector<std::string> ids = s.activeSlot->saveChunkIDs();
    // Filled before the broadcast: a back end may answer inside it. Nothing stored under a key means
    // nothing to lose: such a chunk saves as usual.
    if (BackEnd* backEnd = platformSerializer())
        for (const std::string& id : ids)
            if (backEnd->ChunkExists(FullChunkID(id))) s.withheldChunks.insert(id);
    for (const std::string& id : ids) s.loadEvent.Invoke(FullChunkID(id));
}

void Saving::ClearActiveSlot() {
    if (!state->activeSlot) LoadSlots();
    // A new game means to replace the stored one.
    state->withheldChunks.clear();
    state->reportedChunks.clear();
    SaveActiveSlot();
}
