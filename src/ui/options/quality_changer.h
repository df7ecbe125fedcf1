#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/post_process_profile.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene/component.h"
#include "ui/options/quality.h"

// Gives a scene's post-processing volume the profile authored for the current quality level, now
// and at every change for as long as the scene is loaded. A level without a profile of its own
// leaves the volume as it is.
class QualityChanger : public engine::Component {
public:
    struct QualityProfile {
        Quality::QualityLevel qualityLevel = Quality::QualityLevel::High;
        engine::Ref<engine::PostProcessProfile> postProcessProfile;
    };

    // The first profile listed for `level`, when there is one.
    void SetQualityLevel(Quality::QualityLevel level);
    void QualityChangedReceived(Quality::QualityLevel level) { SetQualityLevel(level); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetVolume(engine::PostProcessVolume* volume) { _ppVolume = volume; }
    void SetQualityProfiles(std::vector<QualityProfile> profiles) { _qualityProfiles = std::move(profiles); }

private:
    void Start() override;  // listens to Quality and applies its current level

    engine::Ref<engine::PostProcessVolume> _ppVolume;
    std::vector<QualityProfile> _qualityProfiles;
};
