/*
 * Runs a mission's steps by swapping spawned templates under one object. A step's begin triggers
 * run whether or not its template can be used: MissionStepInstance::Initialize runs them when
 * there is one, SetCurrentStep itself otherwise.
 */
#include "story/missions/mission_instance.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_instance.h"

void MissionInstance::Initialize(MissionData* mission) {
    _missionData = mission;
}

void MissionInstance::SetCurrentStep(MissionStepData* step) {
    if (MissionStepInstance* previous = _currentStepInstance.Get()) engine::Destroy(&previous->gameObject());
    _currentStepInstance = nullptr;
    // Recorded before the spawn, so the begin triggers already find the new step as the current
    // one.
    _currentStep = step;
    if (!step) return;
    const engine::Prefab* prefab = step->missionStepPrefab.Get();
    if (!prefab) {
        // A step of goals and triggers only: nothing to spawn, but its beginning still counts.
        Corvo::Common::GameEvents::GameEventManager::Execute(step->triggersOnBeginStep);
        return;
    }
    engine::GameObject* spawned =
        engine::Instantiate(*prefab, transform().position(), transform().rotation(), &transform());
    MissionStepInstance* stepInstance = spawned ? spawned->GetComponent<MissionStepInstance>() : nullptr;
    // A failed spawn and a root without the component both end here, and currentStepInstance stays
    // none.
    if (!stepInstance) {
        engine::Log::Error(
            "MissionInstance on \"{}\": the template \"{}\" of step \"{}\" has no MissionStepInstance at its "
            "root; the "
            "step's begin triggers run without one.",
            gameObject().name(), prefab->name(), step->name());
        Corvo::Common::GameEvents::GameEventManager::Execute(step->triggersOnBeginStep);
        return;
    }
    // Stored first, because Initialize runs the begin triggers.
    _currentStepInstance = stepInstance;
    stepInstance->Initialize(step, missionData());
}
