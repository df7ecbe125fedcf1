#include "foundation/flow/game_time.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/startup.h"
#include "engine/runtime/time.h"
#include "foundation/utility/coroutine_runner.h"
#include "progression/application_config_data.h"

namespace {

// Looked up once when the routine starts: a missing asset is reported once, not every frame.
engine::Ref<ApplicationConfigData> g_config;

const engine::StaticReset kReset(&GameTime::ResetState);
const engine::StartupHook kInitialize(engine::StartupPhase::AfterSceneLoad, "GameTime.Initialize",
                                      &GameTime::Initialize);

}  // namespace

void GameTime::ResetState() {
    _timeScale = 1;
    shared().timeFreezes.clear();
    shared().timePauseEvent.RemoveAllListeners();
    shared().timeResumeEvent.RemoveAllListeners();
    _timeScaleRoutine = {};
    g_config = nullptr;
}

void GameTime::Initialize() {
    if (engine::Routines::IsRunning(_timeScaleRoutine)) return;
    g_config = ApplicationConfigData::instance();
    _timeScaleRoutine = Corvo::Common::Utility::CoroutineRunner::RunCoroutine(ApplyTimeScale());
}

float GameTime::EffectiveTimeScale() {
    if (TimeFrozen()) return 0;
    const float configured = g_config ? g_config->timeScale : 1.0f;
    return _timeScale * configured;
}

engine::Routine GameTime::ApplyTimeScale() {
    for (;;) {
        engine::Time::SetTimeScale(EffectiveTimeScale());
        co_await engine::NextFrame{};
    }
}

void GameTime::AddTimeFreeze(GameTimeFreeze& token) {
    if (token.destroyed()) {
        engine::Log::Error("GameTime: the time freeze \"" + token.tag() +
                           "\" was added after it was destroyed and is refused; it could never be released. "
                           "Make a fresh GameTimeFreeze each time game time must stop.");
        return;
    }
    // Raised before the token is held: a handler that asks TimeFrozen here still gets false.
    if (shared().timeFreezes.empty()) shared().timePauseEvent.Invoke();
    if (std::find(shared().timeFreezes.begin(), shared().timeFreezes.end(), &token) !=
        shared().timeFreezes.end())
        return;
    shared().timeFreezes.push_back(&token);
    token.destroyEvent().AddListener(&GameTime::TimeFreezeDestroyed);
}

void GameTime::TimeFreezeDestroyed(GameTimeFreeze* token) {
    auto held = std::find(shared().timeFreezes.begin(), shared().timeFreezes.end(), token);
    if (held == shared().timeFreezes.end()) return;  // released already, or held by an earlier run
    shared().timeFreezes.erase(held);
    if (shared().timeFreezes.empty()) shared().timeResumeEvent.Invoke();
}
