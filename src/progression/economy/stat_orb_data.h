#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/data_asset.h"
#include "story/missions/mission_data.h"

// A stat orb's data asset: one pickup that raises a stat.
class StatOrbData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    std::string id;                          // recorded as collected once the orb is gained
    engine::Vector3 worldPosition{0, 0, 0};  // where the orb lies, for the map
    MissionData::MissionZone zone = MissionData::MissionZone::Neutral;  // the region its point counts to
};
