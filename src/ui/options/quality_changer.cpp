/*
 * Start subscribes and then applies the current level itself, since a level set before this object
 * started was announced without it; later changes arrive through the listener.
 */
#include "ui/options/quality_changer.h"

void QualityChanger::Start() {
    Quality::qualityChangedEvent().AddListener(this, &QualityChanger::QualityChangedReceived);
    SetQualityLevel(Quality::qualityLevel());
}

void QualityChanger::SetQualityLevel(Quality::QualityLevel level) {
    engine::PostProcessVolume* volume = _ppVolume.Get();
    if (!volume) return;
    for (const QualityProfile& entry : _qualityProfiles) {
        if (entry.qualityLevel != level) continue;
        volume->SetProfile(entry.postProcessProfile.Get());
        return;
    }
}
