#pragma once

// The player's live option values for the whole run. The option rows copy them in and write them
// back; gameplay, the cameras, rumble, audio and rendering read them. Values are stored as given:
// the readers map them (and the image effects clamp the brightness they apply).
class Settings {
public:
    // ---- Values -----------------------------------------------------------------------------------
    static int cameraSensitivity() { return _cameraSensitivity; }  // 0..4; turning scales by 0.2..1
    static void SetCameraSensitivity(int value) { _cameraSensitivity = value; }
    static bool rumple() { return _rumple; }  // rumble on
    static void SetRumple(bool on) { _rumple = on; }
    static int brightness() { return _brightness; }  // 0..9; 4 is neutral exposure
    static void SetBrightness(int value) { _brightness = value; }
    static int quality() { return _quality; }  // the quality row: 0 High, 1 Medium, 2 Low
    static void SetQuality(int value) { _quality = value; }
    static int soundFXVolume() { return _soundFXVolume; }  // 0..9; effect and dialogue buses at value / 9
    static void SetSoundFXVolume(int value) { _soundFXVolume = value; }
    static int musicVolume() { return _musicVolume; }  // 0..9; the music bus at value / 9
    static void SetMusicVolume(int value) { _musicVolume = value; }

    // Start-up hook (after the first scene has loaded): applies `quality` (0, 1, 2: High, Medium,
    // Low; another value changes no level).
    static void Initialize();

    static void ResetState();

private:
    static inline int _cameraSensitivity = 4;
    static inline bool _rumple = true;
    static inline int _brightness = 4;
    static inline int _quality = 0;
    static inline int _soundFXVolume = 9;
    static inline int _musicVolume = 9;
};
