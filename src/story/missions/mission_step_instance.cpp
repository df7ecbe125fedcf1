/*
 * Initialize stores both references before it runs the begin triggers, so those can already read
 * them from this component.
 */
#include "story/missions/mission_step_instance.h"

#include "foundation/gameevents/game_event_manager.h"
#include "story/missions/mission_data.h"

void MissionStepInstance::Initialize(MissionStepData* step, MissionData* mission) {
    _missionStepData = step;
    _parentMissionData = mission;
    if (step) Corvo::Common::GameEvents::GameEventManager::Execute(step->triggersOnBeginStep);
}
