#pragma once

#include <string>
#include <utility>

#include "engine/scene/data_asset.h"

// One achievement's data asset, reported by its identifier to the target's achievement service.
class AchievementData : public engine::DataAsset {
public:
    explicit AchievementData(std::string name = {}, std::string achievementID = {})
        : engine::DataAsset(std::move(name)), id(std::move(achievementID)) {}

    std::string id;  // matched exactly (case-sensitive) by game code and the target's service
};
