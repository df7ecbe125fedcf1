/*
 * Ties slider rows to Settings and, for sound, to the mixer volumes. InitializeValue fills
 * _currentValue at start; ValueUpdated writes it back after a step or a load, and once at start
 * with the value just read.
 */
#include "ui/options/options_element_setting_sliders.h"

#include "presentation/audio/volume.h"
#include "ui/options/settings.h"

namespace {
// Value 0 gives volume 0, 3 gives about 0.33 and 9 gives 1.
constexpr float kVolumeSteps = 9;
}  // namespace

void OptionsElement_Brightness::InitializeValue() {
    _currentValue = Settings::brightness();
}
void OptionsElement_Brightness::ValueUpdated() {
    Settings::SetBrightness(_currentValue);
}

void OptionsElement_CameraSensitivity::InitializeValue() {
    _currentValue = Settings::cameraSensitivity();
}
void OptionsElement_CameraSensitivity::ValueUpdated() {
    Settings::SetCameraSensitivity(_currentValue);
}

void OptionsElement_Music::InitializeValue() {
    _currentValue = Settings::musicVolume();
}
void OptionsElement_Music::ValueUpdated() {
    Settings::SetMusicVolume(_currentValue);
    // The slider's start ends with this call, so the bus gets its volume before the player touches
    // the row.
    Volume::SetVolume(Volume::VolumeCategory::Music, static_cast<float>(_currentValue) / kVolumeSteps);
}

void OptionsElement_SoundFX::InitializeValue() {
    _currentValue = Settings::soundFXVolume();
}
void OptionsElement_SoundFX::ValueUpdated() {
    Settings::SetSoundFXVolume(_currentValue);
    Volume::SetVolume(Volume::VolumeCategory::SFX, static_cast<float>(_currentValue) / kVolumeSteps);
    Volume::SetVolume(Volume::VolumeCategory::Dialog, static_cast<float>(_currentValue) / kVolumeSteps);
}
