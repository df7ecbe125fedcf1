#pragma once

#include "engine/runtime/manager_state.h"

// The player's live option values for the whole run. The option rows copy them in and write them
// back; gameplay, the cameras, rumble, audio and rendering read them. Values are stored as given:
// the readers map them (and the image effects clamp the brightness they apply).
class Settings {
public:
    // ---- Values -----------------------------------------------------------------------------------
    static int cameraSensitivity() { return state->_cameraSensitivity; }  // 0..4; turning scales by 0.2..1
    static void SetCameraSensitivity(int value) { state->_cameraSensitivity = value; }
    static bool rumple() { return state->_rumple; }  // rumble on
    static void SetRumple(bool on) { state->_rumple = on; }
    static int brightness() { return state->_brightness; }  // 0..9; 4 is neutral exposure
    static void SetBrightness(int value) { state->_brightness = value; }
    // The post-processing exposure a brightness option gives, linear from `darkest` at 0 to 0 at 4
    // and from 0 at 4 to `brightest` at 9; not clamped, so a value outside 0..9 goes past the ends.
    static float BrightnessExposure(int brightness, float darkest, float brightest);
    static int quality() { return state->_quality; }  // the quality row: 0 High, 1 Medium, 2 Low
    static void SetQuality(int value) { state->_quality = value; }
    static int soundFXVolume() {
        return state->_soundFXVolume;
    }  // 0..9; effect and dialogue buses at value / 9
    static void SetSoundFXVolume(int value) { state->_soundFXVolume = value; }
    static int musicVolume() { return state->_musicVolume; }  // 0..9; the music bus at value / 9
    static void SetMusicVolume(int value) { state->_musicVolume = value; }

    // Start-up hook (after the first scene has loaded): applies `quality` (0, 1, 2: High, Medium,
    // Low; another value changes no level).
    static void Initialize();

private:
    struct State {
        int _cameraSensitivity = 4;
        bool _rumple = true;
        int _brightness = 4;
        int _quality = 0;
        int _soundFXVolume = 9;
        int _musicVolume = 9;
    };
    static engine::ManagerState<State> state;
};
