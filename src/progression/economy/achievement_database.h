#pragma once

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "foundation/utility/scriptable_object_singleton.h"
#include "progression/economy/achievement_data.h"

// The one table of every achievement.
class AchievementDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<AchievementDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    // The first entry whose id equals `achievementID`; none for an empty or unknown id, or no table.
    static AchievementData* FindAchievementByID(std::string_view achievementID);

    std::vector<engine::Ref<AchievementData>> databaseEntries;
};
