#pragma once

#include <optional>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "story/missions/mission_data.h"
#include "story/missions/missions.h"

// Shows a scene object only while a mission is in the log in a given state (a quest giver's
// marker while it is not started, a door that opens once it is complete), checked every frame.
class MissionPresentObject : public engine::Component {
public:
    void SetObject(engine::GameObject* object) { _object = object; }
    void SetMissionData(MissionData* mission) { _missionData = mission; }
    void SetState(Missions::MissionState state) { _state = state; }

    // What the log held for the mission at the last look; none when it was not in the log.
    const std::optional<Missions::MissionLogEntry>& logEntry() const { return _logEntry; }

private:
    void Update() override;

    engine::Ref<engine::GameObject> _object;  // the object switched on and off
    engine::Ref<MissionData> _missionData;
    Missions::MissionState _state = Missions::MissionState::NotStarted;
    // A copy, not a pointer into the log: the log moves its entries when it changes.
    std::optional<Missions::MissionLogEntry> _logEntry;
};
