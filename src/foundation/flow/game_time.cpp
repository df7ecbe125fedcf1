#include "foundation/flow/game_time.h"

#include <algorithm>

#include "engine/core/log.h"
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
    if (engine::Routines::IsRunning(state->_timeScaleRoutine)) return;
    state->config = ApplicationConfigData::instance();
    state->_timeScaleRoutine = Corvo::Common::Utility::CoroutineRunner::RunCoroutine(ApplyTimeScale());
}

float GameTime::EffectiveTimeScale() {
    if (TimeFrozen()) return 0;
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
    if (token.destroyed()) {
        engine::Log::Error(
            "GameTime: the time freeze \"{}\" was added after it was destroyed and is refused; it could "
            "never be released. Make a fresh GameTimeFreeze each time game time must stop.",
            token.tag());
        return;
    }
    // Raised before the token is held: a handler that asks TimeFrozen here still gets false.
    if (state->timeFreezes.empty()) state->timePauseEvent.Invoke();
    if (std::find(state->timeFreezes.begin(), state->timeFreezes.end(), &token) != state->timeFreezes.end())
        return;
    state->timeFreezes.push_back(&token);
    token.destroyEvent().AddListener(&GameTime::TimeFreezeDestroyed);
}

void GameTime::TimeFreezeDestroyed(GameTimeFreeze* token) {
    auto held = std::find(state->timeFreezes.begin(), state->timeFreezes.end(), token);
    if (held == state->timeFreezes.end()) return;  // released already, or held by an earlier run
    state->timeFreezes.erase(held);
    if (state->timeFreezes.empty()) state->timeResumeEvent.Invoke();
}
