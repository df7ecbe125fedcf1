#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/data_asset.h"
#include "story/missions/mission_data.h"

// One puzzle-room door as the save and the map know it: its save identity, where it stands, its
// region.
class ThrumDoorData : public engine::DataAsset {
public:
    using DataAsset::DataAsset;

    std::string id;  // unique among the doors
    engine::Vector3 worldPosition{0, 0, 0};
    MissionData::MissionZone zone = MissionData::MissionZone::Neutral;
};
