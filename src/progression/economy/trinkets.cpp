/*
 * Joins the trinket list to the rest of the game. Start-up registers the menu events, the quit
 * listener and the save chunk; after that, collecting, ownership checks and saving are passed to
 * one OwnedAssets list. The menu is a separate scene, loaded or unloaded on request, and quitting
 * to the main menu both empties the list and closes that scene.
 */
#include "progression/economy/trinkets.h"

#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

engine::ManagerState<Trinkets::State> Trinkets::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Trinkets.Initialize",
                                &Trinkets::Initialize);

using Corvo::Common::GameEvents::GameEventManager;

constexpr const char* kMenuScene = "TrinketsMenu";
}  // namespace

void Trinkets::Initialize() {
    // Without the global references only the menu events go unregistered; the quit listener and
    // the chunk are still set up.
    if (GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventManager::AddListener(globals->openTrinketsEvent.Get(), &Trinkets::OpenTrinketsReceived);
        GameEventManager::AddListener(globals->closeTrinketsEvent.Get(), &Trinkets::CloseTrinketsReceived);
    }
    Quitting::quitToMenuEvent().AddListener(&Trinkets::QuitReceived);
    state->owned.MakeChunk(fileID, &Trinkets::ChunkSaved, &Trinkets::ChunkLoaded);
}

void Trinkets::CollectTrinket(TrinketData* trinket) {
    // The event and the achievement sender live in this manager's state and are passed to the
    // list, which uses them only for a trinket not yet owned.
    state->owned.Collect(trinket, state->trinketCollectedEvent, state->sender, "22");
}

bool Trinkets::HasTrinket(const TrinketData* trinket) {
    return state->owned.Has(trinket);
}

bool Trinkets::HasTrinket(std::string_view id) {
    return state->owned.HasOwnID(id);
}

void Trinkets::ClearTrinkets() {
    state->owned.Clear();
}

void Trinkets::OpenTrinketsMenu() {
    // The flag picks the direction: true loads the scene, false unloads it.
    OwnedAssets<TrinketData>::RequestMenuScene(kMenuScene, true);
}

void Trinkets::CloseTrinketsMenu() {
    OwnedAssets<TrinketData>::RequestMenuScene(kMenuScene, false);
}

void Trinkets::OpenTrinketsReceived(const Corvo::Common::GameEvents::GameEventInfo&) {
    // Adapts the event's signature; the payload is not used.
    OpenTrinketsMenu();
}

void Trinkets::CloseTrinketsReceived(const Corvo::Common::GameEvents::GameEventInfo&) {
    CloseTrinketsMenu();
}

void Trinkets::ChunkLoaded() {
    state->owned.ReadChunk();
}

void Trinkets::ChunkSaved() {
    state->owned.WriteChunk();
}

void Trinkets::QuitReceived() {
    ClearTrinkets();
    // The menu may still be open when the player quits, so its scene is closed along with the
    // list.
    CloseTrinketsMenu();
}
