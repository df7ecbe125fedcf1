/*
 * Looks an achievement up by id in a linear walk over the table, passing over entries whose asset
 * is missing.
 */
#include "progression/economy/achievement_database.h"

AchievementData* AchievementDatabase::FindAchievementByID(std::string_view achievementID) {
    const AchievementDatabase* database = achievementID.empty() ? nullptr : instance();
    if (!database) return nullptr;
    for (const engine::Ref<AchievementData>& entry : database->databaseEntries)
        if (const AchievementData* data = entry.Get(); data && data->id == achievementID) return entry.Get();
    return nullptr;
}
