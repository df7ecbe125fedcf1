#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "progression/economy/achievement_data.h"

// The run-time progress of one achievement: a counter, never clamped (it may pass the requirement
// or go below 0), that the platform's achievements feature is handed after every change.
class Achievement {
public:
    explicit Achievement(AchievementData* newAchievementData) : achievementData(newAchievementData) {}

    // ---- Queries ----------------------------------------------------------------------------------
    int32_t currentValue() const { return _currentValue; }
    // Whole hundreds only: the counter divided by the requirement (truncated), times 100; 0 for a
    // requirement of 0. So 0 below the requirement, 100 up to one short of twice it, 200 at twice it.
    int32_t percentCompleted() const;
    bool complete() const;  // the counter has reached the requirement (no asset: never)
    // "Achievement: ID: <id> \t Name: <name> \t Progress: <counter> / <required> " (tabs).
    std::string ToString() const;

    // ---- Changes ----------------------------------------------------------------------------------
    void Reset() { _currentValue = 0; }
    // The counter from a service's percentage: whole hundreds of the requirement (99 gives 0).
    void LoadValue(int32_t percentComplete);
    void LoadCurrentValue(int32_t currentValue) { _currentValue = currentValue; }
    // Adds, logs the new progress and hands the counter to the platform.
    void Progress(int32_t amount);

    engine::Ref<AchievementData> achievementData;

private:
    int32_t _currentValue = 0;
};
