#include "foundation/flow/game_time.h"

#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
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
    shared().timeFreezes.Clear();
    shared().timePauseEvent.RemoveAllListeners();
    shared().timeResumeEvent.RemoveAllListeners();
    _timeScaleRoutine = {};
    g_config = nullptr;
}

void GameTime::Initialize() {
    if (_timeScaleRoutine && engine::Runtime::Current().routines().IsRunning(_timeScaleRoutine)) return;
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
    // Raised before the token is held: a handler that asks TimeFrozen here still gets false. A
    // live token is never refused by an empty group.
    if (!token.destroyed() && shared().timeFreezes.empty()) shared().timePauseEvent.Invoke();
    shared().timeFreezes.Add(&token);
}

void GameTime::TimeFreezeDestroyed(GameTimeFreeze*) {
    if (shared().timeFreezes.empty()) shared().timeResumeEvent.Invoke();
}
