/*
 * Turns a category into its mixer path and sets the volume of the bus found there.
 */
#include "presentation/audio/volume.h"

#include "engine/audio/audio.h"

std::string Volume::CategoryToVCAPath(VolumeCategory category) {
    switch (category) {
        case VolumeCategory::SFX:
            return "vca:/SFX";
        case VolumeCategory::Music:
            return "vca:/Music";
        case VolumeCategory::Dialog:
            return "vca:/Dialog";
    }
    // Reached only by a value outside the three enumerators, such as a cast 3.
    return {};
}

void Volume::SetVolume(VolumeCategory category, float volume) {
    engine::Audio::GetBus(CategoryToVCAPath(category)).SetVolume(volume);
}
