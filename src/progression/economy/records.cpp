/*
 * Holds the owned records behind static calls and ties them to the jukebox menu, the save chunk
 * and the return to the main menu. The start-up hook runs Initialize, which connects the
 * receivers; each receiver then passes its call to a public method or to the OwnedAssets list in
 * the shared state. That list does the collecting, looking up and chunk reading and writing.
 */
#include "progression/economy/records.h"

#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

engine::ManagerState<Records::State> Records::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Records.Initialize",
                                &Records::Initialize);

using Corvo::Common::GameEvents::GameEventManager;

constexpr const char* kMenuScene = "JukeBoxMenu";
}  // namespace

void Records::Initialize() {
    // Without the global references the two menu events stay unconnected, but the quit listener
    // and the chunk are still set up.
    if (GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventManager::AddListener(globals->openJukeBoxEvent.Get(), &Records::OpenJukeBoxReceived);
        GameEventManager::AddListener(globals->closeJukeBoxEvent.Get(), &Records::CloseJukeBoxReceived);
    }
    Quitting::quitToMenuEvent().AddListener(&Records::QuitReceived);
    state->owned.MakeChunk(fileID, &Records::ChunkSaved, &Records::ChunkLoaded);
}

void Records::CollectRecord(RecordData* record) {
    // The list gets this class's event and achievement sender, so it can announce a new record
    // itself.
    state->owned.Collect(record, state->recordCollectedEvent, state->sender, "15");
}

bool Records::HasRecord(const RecordData* record) {
    return state->owned.Has(record);
}

bool Records::HasRecord(std::string_view id) {
    return state->owned.HasOwnID(id);
}

void Records::ClearRecords() {
    state->owned.Clear();
}

void Records::OpenJukeBoxMenu() {
    OwnedAssets<RecordData>::RequestMenuScene(kMenuScene, true);
}

void Records::CloseJukeBoxMenu() {
    OwnedAssets<RecordData>::RequestMenuScene(kMenuScene, false);
}

void Records::OpenJukeBoxReceived(const Corvo::Common::GameEvents::GameEventInfo&) {
    OpenJukeBoxMenu();
}

void Records::CloseJukeBoxReceived(const Corvo::Common::GameEvents::GameEventInfo&) {
    CloseJukeBoxMenu();
}

void Records::ChunkLoaded() {
    state->owned.ReadChunk();
}

void Records::ChunkSaved() {
    state->owned.WriteChunk();
}

void Records::QuitReceived() {
    ClearRecords();
    CloseJukeBoxMenu();
}
