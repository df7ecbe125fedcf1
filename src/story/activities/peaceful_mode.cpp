/*
 * Wires the shared flag to its two outside sources when the program starts: the quit-to-menu event
 * clears it, and the global peaceful-mode event sets it to the value it carries.
 */
#include "story/activities/peaceful_mode.h"

#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

engine::ManagerState<PeacefulMode::State> PeacefulMode::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterAssembliesLoaded, "PeacefulMode.Initialize",
                                &PeacefulMode::Initialize);
}  // namespace

void PeacefulMode::Initialize() {
    Quitting::quitToMenuEvent().AddListener(&PeacefulMode::Disable);
    // Without a global references object the event listener is not added; the flag then changes
    // through Enable, Disable and the quit event alone.
    if (const GlobalReferences* globals = GlobalReferences::instance())
        Corvo::Common::GameEvents::GameEventManager::AddListener(globals->setPeacefulModeEvent.Get(),
                                                                 &PeacefulMode::SetPeacefulModeReceived);
}

void PeacefulMode::SetPeacefulModeReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    state->_enabled = payload.GetBool("Enabled");
}
