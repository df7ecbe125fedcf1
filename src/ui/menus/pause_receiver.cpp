#include "ui/menus/pause_receiver.h"

#include "engine/runtime/startup.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "PauseReceiver.Initialize",
                                &PauseReceiver::Initialize);
const engine::StaticReset kReset(&PauseReceiver::ResetState);
}  // namespace

void PauseReceiver::ResetState() {
    _paused = false;
    // The previous run's game time forgets its tokens by its own reset; releasing this one must not
    // tell that run's listeners that time runs again.
    if (_timeFreeze) _timeFreeze->destroyEvent().RemoveAllListeners();
    _timeFreeze.reset();
}

void PauseReceiver::Initialize() {
    using Corvo::Common::GameEvents::GameEventManager;
    if (GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventManager::AddListener(globals->pauseGameEvent.Get(), &PauseReceiver::ReceivePauseEvent);
        GameEventManager::AddListener(globals->unpauseGameEvent.Get(), &PauseReceiver::ReceiveUnpauseEvent);
    }
    Quitting::quitToMenuEvent().AddListener(&PauseReceiver::QuitReceived);
}

void PauseReceiver::Pause() {
    if (_paused) return;
    _paused = true;
    if (_timeFreeze) _timeFreeze->Destroy();
    _timeFreeze = std::make_unique<GameTimeFreeze>("Pause");
    GameTime::AddTimeFreeze(*_timeFreeze);
}

void PauseReceiver::Unpause() {
    if (!_paused) return;
    _paused = false;
    if (_timeFreeze) _timeFreeze->Destroy();
    _timeFreeze.reset();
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
