#include "ui/options/quality.h"

#include "engine/render/quality_settings.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

namespace {
const engine::StaticReset kReset(&Quality::ResetState);
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Quality.Initialize",
                                &Quality::Initialize);
}  // namespace

void Quality::ResetState() {
    _baseLodDistance = 100;
    _lodDistanceModifier = 0;
    _qualityLevel = QualityLevel::High;
    _qualityChangedEvent.RemoveAllListeners();
}

void Quality::SetQualityLevel(QualityLevel level) {
    _qualityLevel = level;
    const int value = static_cast<int>(level);
    if (value >= 0 && value <= 2) engine::QualitySettings::SetQualityLevel(2 - value);
    _qualityChangedEvent.Invoke(level);
}

void Quality::Initialize() {
    Quitting::quitToMenuEvent().AddListener(&Quality::QuitReceived);
    if (GlobalReferences* globals = GlobalReferences::instance())
        if (globals->modifyLodDistanceEvent)
            Corvo::Common::GameEvents::GameEventManager::AddListener(globals->modifyLodDistanceEvent.Get(),
                                                                     &Quality::ModifyLodDistanceReceived);
}

void Quality::ModifyLodDistanceReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    _lodDistanceModifier = payload.GetFloat("Distance");
}
