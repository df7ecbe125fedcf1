/*
 * Holds the pause state between the pause, unpause and quit events, with Pause and Unpause as the
 * two places that change it. The flag guards both, so repeated events neither stack freezes nor
 * release one twice.
 */
#include "ui/menus/pause_receiver.h"

#include "engine/runtime/startup.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

engine::ManagerState<PauseReceiver::State> PauseReceiver::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "PauseReceiver.Initialize",
                                &PauseReceiver::Initialize);
}  // namespace

void PauseReceiver::Initialize() {
    using Corvo::Common::GameEvents::GameEventManager;
    if (GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventManager::AddListener(globals->pauseGameEvent.Get(), &PauseReceiver::ReceivePauseEvent);
        GameEventManager::AddListener(globals->unpauseGameEvent.Get(), &PauseReceiver::ReceiveUnpauseEvent);
    }
    // Registered outside the check above, so quitting still unpauses when there are no global
    // references.
    Quitting::quitToMenuEvent().AddListener(&PauseReceiver::QuitReceived);
}

void PauseReceiver::Pause() {
    if (state->_paused) return;
    state->_paused = true;
    if (state->_timeFreeze) state->_timeFreeze->Destroy();
    state->_timeFreeze = std::make_unique<GameTimeFreeze>("Pause");
    // GameTime is handed a reference to an object that this state owns, so Unpause calls Destroy
    // on the freeze before it frees the memory.
    GameTime::AddTimeFreeze(*state->_timeFreeze);
}

void PauseReceiver::Unpause() {
    if (!state->_paused) return;
    state->_paused = false;
    if (state->_timeFreeze) state->_timeFreeze->Destroy();
    state->_timeFreeze.reset();
}

void PauseReceiver::ReceivePauseEvent(const Corvo::Common::GameEvents::GameEventInfo&) {
    Pause();
}

void PauseReceiver::ReceiveUnpauseEvent(const Corvo::Common::GameEvents::GameEventInfo&) {
    Unpause();
}

void PauseReceiver::QuitReceived() {
    Unpause();
}
