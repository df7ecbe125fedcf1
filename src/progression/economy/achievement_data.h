#pragma once

#include "engine/scene/data_asset.h"

// One achievement's data asset, reported by its identifier to the target's achievement service.
class AchievementData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;
};
