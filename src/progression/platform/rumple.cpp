#include "progression/platform/rumple.h"

#include "engine/runtime/startup.h"
#include "foundation/flow/game_time.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "ui/options/settings.h"

using Corvo::Common::Utility::CoroutineRunner;

engine::ManagerState<Rumple::State> Rumple::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Rumple.Initialize",
                                &Rumple::Initialize);

void StopOnPause(const Corvo::Common::GameEvents::GameEventInfo&) {
    Rumple::StopRumple();
}
}  // namespace

void Rumple::Initialize() {
    if (GlobalReferences* globals = GlobalReferences::instance())
        if (globals->pauseGameEvent)
            Corvo::Common::GameEvents::GameEventManager::AddListener(globals->pauseGameEvent.Get(),
                                                                     &StopOnPause);
    GameTime::timePauseEvent().AddListener(&Rumple::TimePaused);
    GameTime::timeResumeEvent().AddListener(&Rumple::TimeResumed);
}

void Rumple::PerformRumple(int controller, float power) {
    if (!Settings::rumple() || !state->_canRumble) return;
    state->_rumbleRoutine = CoroutineRunner::RunCoroutine(RumbleRoutine(controller, power));
}

void Rumple::StopRumple() {
    if (state->_rumbleRoutine) CoroutineRunner::StopCoroutine(state->_rumbleRoutine);
}

void Rumple::TimePaused() {
    state->_canRumble = false;
    StopRumple();
}

engine::Routine Rumple::RumbleRoutine(int /*controller*/, float /*power*/) {
    // Waits for PlatformRumble: with a rumble feature in the registry this awaits its
    // Rumble(controller, power) routine, and StopRumple also stops the feature's pads (StopAll).
    // No target rumble feature is registered: the motors are the target's business.
    co_await engine::NextFrame{};
}
