#include "ui/options/settings.h"

#include "engine/runtime/startup.h"
#include "ui/options/quality.h"

engine::ManagerState<Settings::State> Settings::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Settings.Initialize",
                                &Settings::Initialize);
}  // namespace

void Settings::Initialize() {
    if (state->_quality >= 0 && state->_quality <= 2)
        Quality::SetQualityLevel(static_cast<Quality::QualityLevel>(state->_quality));
}
