#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/manager_state.h"
#include "progression/economy/achievement.h"

namespace Corvo::Common::Platform {
class PlatformAchievements;
}
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}

// The achievement counters of the run: one per achievement, kept in memory only (the target's service
// keeps the real progress) and handed to the platform's achievements feature after every change.
// Built once per run at start-up and replaced whenever the feature announces the list it loaded;
// the return to the main menu leaves it alone.
class GenericAchievements {
public:
    using AchievementList = std::vector<Achievement>;

    // Start-up hook (after the first scene has loaded): one counter of 0 per AchievementDatabase
    // row, in order; then the platform's feature is started and its loaded lists listened to.
    static void Initialize();

    // ---- Progress ---------------------------------------------------------------------------------
    // The counter of that very asset (identity, not id) grows by `amount`; nothing without one.
    static void ProgressAchievement(AchievementData* achievementData, int32_t amount);
    // The counter of that very asset becomes `currentValue` and is pushed like progress. For a level
    // read back from a save, which a second load in one run must not count twice.
    static void SetAchievementProgress(AchievementData* achievementData, int32_t currentValue);
    // Hands the counter of that asset to the feature, ready or not; nothing without either.
    static void UpdateAchievementOnPlatform(AchievementData* achievementData);
    // The feature's loaded list replaces the current one, whose counters go to 0 first.
    static void LoadAchievements(std::shared_ptr<AchievementList> loadedAchievements);

    // ---- Queries ----------------------------------------------------------------------------------
    static const AchievementList& achievements() { return *state->_achievements; }
    static const Achievement* Find(const AchievementData* achievementData);  // none when not counted

private:
    static Achievement* FindMutable(const AchievementData* achievementData);

    struct State {
        std::shared_ptr<AchievementList> _achievements = std::make_shared<AchievementList>();
        Corvo::Common::Platform::PlatformAchievements* _platformAchievement =
            nullptr;  // owned by the registry
    };
    static engine::ManagerState<State> state;
};

// Turns the shared progress event (payload "AchievementData", "Amount") into counter progress, so
// designers can report an achievement from any trigger list.
class AchievementReceiver {
public:
    // Start-up hook (after the first scene has loaded): listens to the progress event.
    static void InitializeListener();
    static void ProgressAchievementReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
};
