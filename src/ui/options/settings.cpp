#include "ui/options/settings.h"

#include "engine/runtime/startup.h"
#include "ui/options/quality.h"

namespace {
const engine::StaticReset kReset(&Settings::ResetState);
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Settings.Initialize",
                                &Settings::Initialize);
}  // namespace

void Settings::ResetState() {
    _cameraSensitivity = 4;
    _rumple = true;
    _brightness = 4;
    _quality = 0;
    _soundFXVolume = 9;
    _musicVolume = 9;
}

void Settings::Initialize() {
    if (_quality >= 0 && _quality <= 2)
        Quality::SetQualityLevel(static_cast<Quality::QualityLevel>(_quality));
}
