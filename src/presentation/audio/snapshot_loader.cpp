#include "presentation/audio/snapshot_loader.h"

#include "engine/audio/audio.h"

void Snapshot_Loader::OnEnable() {
    // A second enable without a disable between would strand the first instance.
    _snapshotInstance.Stop(engine::AudioStopMode::AllowFadeOut);
    _snapshotInstance.Release();
    _snapshotInstance = engine::Audio::CreateInstance(_snapshot);
    _snapshotInstance.Start();
}

void Snapshot_Loader::OnDisable() {
    _snapshotInstance.Stop(engine::AudioStopMode::AllowFadeOut);
    _snapshotInstance.Release();
    _snapshotInstance = {};
}
