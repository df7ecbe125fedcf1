#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "story/missions/mission_data.h"

// Names the mission a horde template belongs to. Authored data only.
class Mission_HordeMode : public engine::Component {
public:
    engine::Ref<MissionData> _missionData;
};
