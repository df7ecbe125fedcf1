/*
 * Keeps the quality level and a LOD distance modifier in shared state. SetQualityLevel passes a
 * level to the engine and then to listeners; the startup hook runs Initialize, which subscribes
 * the handlers for quitting and for the distance event.
 */
#include "ui/options/quality.h"

#include "engine/render/quality_settings.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

engine::ManagerState<Quality::State> Quality::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Quality.Initialize",
                                &Quality::Initialize);
}  // namespace

void Quality::SetQualityLevel(QualityLevel level) {
    state->_qualityLevel = level;
    const int value = static_cast<int>(level);
    // The engine's scale runs the other way: level 0 is sent as 2, 1 as 1 and 2 as 0. A value
    // outside this range is still stored and announced.
    if (value >= 0 && value <= 2) engine::QualitySettings::SetQualityLevel(2 - value);
    // Invoked last, so a listener that reads the state finds the new level.
    state->_qualityChangedEvent.Invoke(level);
}

void Quality::Initialize() {
    Quitting::quitToMenuEvent().AddListener(&Quality::QuitReceived);
    if (GlobalReferences* globals = GlobalReferences::instance())
        if (globals->modifyLodDistanceEvent)
            Corvo::Common::GameEvents::GameEventManager::AddListener(globals->modifyLodDistanceEvent.Get(),
                                                                     &Quality::ModifyLodDistanceReceived);
}

void Quality::ModifyLodDistanceReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    state->_lodDistanceModifier = payload.GetFloat("Distance");
}
