/*
 * Checks the quality level on every update and matches the three fog objects to it.
 */
#include "ui/options/fog_quality_changer.h"

#include "ui/options/quality.h"

namespace {
void Show(engine::GameObject* object, bool shown) {
    // Unset objects are skipped, and SetActive is called only on a real change.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}
}  // namespace

void FogQualityChanger::Update() {
    const Quality::QualityLevel level = Quality::qualityLevel();
    Show(_lowQuality.Get(), level == Quality::QualityLevel::Low);
    Show(_mediumQuality.Get(), level == Quality::QualityLevel::Medium);
    Show(_highQuality.Get(), level == Quality::QualityLevel::High);
}
