#pragma once

#include <string>
#include <utility>

#include "engine/scene/data_asset.h"

// A Passive mission is an activity: it never counts as being in a mission.
enum class MissionType { Main = 0, Side = 1, Passive = 2 };

// One mission, authored as a data asset.
class MissionData : public engine::DataAsset {
public:
    enum class MissionZone { Neutral = 0, Forest = 1, Mountain = 2, City = 3, Tutorial = 4 };

    explicit MissionData(std::string name = {}, MissionType type = MissionType::Main)
        : DataAsset(std::move(name)), missionType(type) {}

    MissionType missionType = MissionType::Main;
    MissionZone missionZone = MissionZone::Neutral;
};
