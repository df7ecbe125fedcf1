#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/ui/sprite.h"

// One achievement's data asset, reported by its identifier to the target's achievement service.
// Achievements compare by identity: two assets that share an id are two achievements.
class AchievementData : public engine::DataAsset {
public:
    explicit AchievementData(std::string name = {}, std::string achievementID = {}, int32_t required = 0)
        : engine::DataAsset(std::move(name)), id(std::move(achievementID)), requiredValue(required) {}

    std::string id;               // matched exactly (case-sensitive) by game code and the target's service
    std::string achievementName;  // for log lines only
    std::string description;      // designers' note
    engine::Ref<engine::Sprite> icon;
    int32_t requiredValue = 0;  // the counter at which the achievement is complete
    int32_t reward = 0;         // designers' note
    std::string statId;         // designers' note
};
