/*
 * Folds freeze tokens and two speed factors into one number, which an endless routine writes to
 * the engine every frame. Adding or releasing a token only changes the group and raises an event
 * when it leaves or returns to empty. The engine's scale follows at the routine's next step.
 */
#include "foundation/flow/game_time.h"

#include "engine/core/object.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/startup.h"
#include "engine/runtime/time.h"
#include "foundation/utility/coroutine_runner.h"
#include "progression/application_config_data.h"

engine::ManagerState<GameTime::State> GameTime::state;

namespace {

const engine::StartupHook kInitialize(engine::StartupPhase::AfterSceneLoad, "GameTime.Initialize",
                                      &GameTime::Initialize);

}  // namespace

void GameTime::Initialize() {
    // A repeated call must not start a second routine.
    if (engine::Routines::IsRunning(state->_timeScaleRoutine)) return;
    state->config = ApplicationConfigData::instance();
    state->_timeScaleRoutine = Corvo::Common::Utility::CoroutineRunner::RunCoroutine(ApplyTimeScale());
}

float GameTime::EffectiveTimeScale() {
    if (TimeFrozen()) return 0;
    // Without a configuration the factor is 1; with 0.5 configured, an own scale of 2 gives 1.
    const float configured = state->config ? state->config->timeScale : 1.0f;
    return state->_timeScale * configured;
}

engine::Routine GameTime::ApplyTimeScale() {
    for (;;) {
        engine::Time::SetTimeScale(EffectiveTimeScale());
        co_await engine::NextFrame{};
    }
}

void GameTime::AddTimeFreeze(GameTimeFreeze& token) {
    // Raised before the token is held: a handler that asks TimeFrozen here still gets false. A
    // live token is never refused by an empty group.
    if (!token.destroyed() && state->timeFreezes.empty()) state->timePauseEvent.Invoke();
    state->timeFreezes.Add(&token);
}

void GameTime::TimeFreezeDestroyed(GameTimeFreeze*) {
    // The token has already left, so with two held only the second release resumes time.
    if (state->timeFreezes.empty()) state->timeResumeEvent.Invoke();
}
