#pragma once

#include <string>

#include "engine/audio/audio_event_instance.h"
#include "engine/scene/component.h"

// Holds a mixer snapshot active while the component is enabled. Each loader keeps its own instance:
// two loaders enabled at once each stop their own snapshot when they are disabled.
class Snapshot_Loader : public engine::Component {
public:
    void SetSnapshot(std::string path) { _snapshot = std::move(path); }  // authored
    const engine::AudioEventInstance& snapshotInstance() const { return _snapshotInstance; }

private:
    void OnEnable() override;   // creates and starts the snapshot
    void OnDisable() override;  // stops it with fade-out and releases it

    std::string _snapshot;  // "snapshot:/..." path
    engine::AudioEventInstance _snapshotInstance;
};
