#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/data_asset.h"
#include "story/missions/mission_data.h"

// One enemy camp as the save and the map know it: its save identity, where it stands, its region.
class VoidCampData : public engine::DataAsset {
public:
    using DataAsset::DataAsset;

    std::string id;  // the save identity of the camp's crystal
    engine::Vector3 worldPosition{0, 0, 0};
    MissionData::MissionZone zone = MissionData::MissionZone::Neutral;
};
