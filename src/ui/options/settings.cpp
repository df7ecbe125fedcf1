/*
 * Hands the stored quality option to Quality at start-up and turns a brightness option into an
 * exposure, using two straight pieces that meet at 0.
 */
#include "ui/options/settings.h"

#include "engine/runtime/startup.h"
#include "foundation/utility/extra_math.h"
#include "ui/options/quality.h"

engine::ManagerState<Settings::State> Settings::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Settings.Initialize",
                                &Settings::Initialize);
}  // namespace

void Settings::Initialize() {
    // Guards the cast: only 0 to 2 name a QualityLevel.
    if (state->_quality >= 0 && state->_quality <= 2)
        Quality::SetQualityLevel(static_cast<Quality::QualityLevel>(state->_quality));
}

float Settings::BrightnessExposure(int brightness, float darkest, float brightest) {
    const auto b = static_cast<float>(brightness);
    // With darkest -2 and brightest 1, brightness 2 gives -1 and 9 gives 1.
    return brightness <= 4 ? Corvo::Common::Utility::ExtraMath::Map(b, 0, 4, darkest, 0)
                           : Corvo::Common::Utility::ExtraMath::Map(b, 4, 9, 0, brightest);
}
