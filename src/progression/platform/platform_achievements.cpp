/*
 * Writes each counter handed over to the log, with an empty name when the counter's data reference
 * resolves to null.
 */
#include "progression/platform/platform_achievements.h"

#include "engine/core/log.h"
#include "progression/economy/achievement.h"

namespace Corvo::Common::Platform {

void PlatformAchievements::UpdateAchievement(const Achievement& achievement) {
    const AchievementData* data = achievement.achievementData.Get();
    engine::Log::Message("Unlocked Achievement " + (data ? data->achievementName : std::string()));
}

}  // namespace Corvo::Common::Platform
