#pragma once

#include <string>

// The volumes of the mixer's three buses, as the player's options set them.
class Volume {
public:
    enum class VolumeCategory { SFX = 0, Music = 1, Dialog = 2 };

    // "vca:/SFX", "vca:/Music" or "vca:/Dialog"; empty for any other value, which names no bus.
    static std::string CategoryToVCAPath(VolumeCategory category);
    // Linear: 0 silent, 1 full. The music option sets Music, the sound-effects option SFX and Dialog,
    // each to its value / 9.
    static void SetVolume(VolumeCategory category, float volume);
};
