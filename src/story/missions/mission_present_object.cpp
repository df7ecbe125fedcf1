/*
 * Polls the log each frame, refreshes its copy of the entry and toggles the object only when its
 * state has to change.
 */
#include "story/missions/mission_present_object.h"

void MissionPresentObject::Update() {
    if (const Missions::MissionLogEntry* entry = Missions::GetMissionLogEntry(_missionData.Get()))
        _logEntry = *entry;
    else
        _logEntry.reset();
    const bool show = _logEntry && _logEntry->missionState == _state;
    if (engine::GameObject* object = _object.Get(); object && object->activeSelf() != show)
        object->SetActive(show);
}
