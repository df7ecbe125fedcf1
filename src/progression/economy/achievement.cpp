/*
 * Keeps one achievement's counter and measures it against the requirement in its data asset.
 * Progress moves the counter, logs it and reports the asset to GenericAchievements, while
 * LoadValue rebuilds the counter from a percentage without logging or reporting.
 */
#include "progression/economy/achievement.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "progression/economy/generic_achievements.h"

int32_t Achievement::percentCompleted() const {
    const AchievementData* data = achievementData.Get();
    // The requirement is the divisor below, so 0 must leave here. With a requirement of 10, a
    // counter of 9 gives 0 and one of 25 gives 200.
    if (!data || data->requiredValue == 0) return 0;
    // 64-bit: INT32_MIN / -1 and the product by 100 stay in range; the result saturates instead of
    // wrapping for counters the service could never have given.
    const int64_t hundreds = (static_cast<int64_t>(_currentValue) / data->requiredValue) * 100;
    return static_cast<int32_t>(std::clamp<int64_t>(hundreds, INT32_MIN, INT32_MAX));
}

bool Achievement::complete() const {
    const AchievementData* data = achievementData.Get();
    return data && _currentValue >= data->requiredValue;
}

std::string Achievement::ToString() const {
    const AchievementData* data = achievementData.Get();
    if (!data) return fmt::format("Achievement: ID: \t Name: \t Progress: {} / 0 ", _currentValue);
    return fmt::format("Achievement: ID: {} \t Name: {} \t Progress: {} / {} ", data->id,
                       data->achievementName, _currentValue, data->requiredValue);
}

void Achievement::LoadValue(int32_t percentComplete) {
    const AchievementData* data = achievementData.Get();
    const auto whole = static_cast<int64_t>(static_cast<float>(percentComplete) * 0.01f);
    // The fraction is cut before this product: 250 percent of a requirement of 10 makes whole 2
    // and the counter 20, not 25.
    const int64_t value = whole * (data ? data->requiredValue : 0);
    _currentValue = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void Achievement::Progress(int32_t amount) {
    // Wraps like the service's own 32-bit counters would, without undefined behaviour.
    _currentValue =
        static_cast<int32_t>(static_cast<uint32_t>(_currentValue) + static_cast<uint32_t>(amount));
    engine::Log::Message("Achievements Progress " + ToString());
    // The call carries the asset and not the counter, so it comes after the addition.
    GenericAchievements::UpdateAchievementOnPlatform(achievementData.Get());
}
