/*
 * Keeps the list of achievement counters and hands their values to the platform's achievements
 * feature. Initialize fills the list from the database, then starts the feature and subscribes to
 * the lists it loads, each of which takes the place of the current one. Progress events reach
 * AchievementReceiver, which unpacks the payload and calls GenericAchievements, where the counter
 * is looked up by asset. The list pointer is never null, so the code goes through it unchecked.
 */
#include "progression/economy/generic_achievements.h"

#include <utility>

#include "engine/runtime/startup.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/achievement_database.h"
#include "progression/platform/platform.h"
#include "progression/platform/platform_achievements.h"

engine::ManagerState<GenericAchievements::State> GenericAchievements::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "GenericAchievements.Initialize",
                                &GenericAchievements::Initialize);
// Needs no fixed order against the hook above: progress that arrives before Initialize searches
// the empty list of a fresh State and changes nothing.
const engine::StartupHook kReceiverHook(engine::StartupPhase::AfterSceneLoad,
                                        "AchievementReceiver.InitializeListener",
                                        &AchievementReceiver::InitializeListener);
}  // namespace

void GenericAchievements::Initialize() {
    auto list = std::make_shared<AchievementList>();
    if (const AchievementDatabase* database = AchievementDatabase::instance()) {
        list->reserve(database->databaseEntries.size());
        for (const engine::Ref<AchievementData>& entry : database->databaseEntries)
            list->emplace_back(entry.Get());
    }
    // Stored before the feature starts, so code reached from its Initialize already finds the
    // counters.
    state->_achievements = std::move(list);
    using Corvo::Common::Platform::Platform;
    state->_platformAchievement = Platform::achievements();
    if (auto* feature = state->_platformAchievement) {
        feature->Initialize();
        feature->loadedEvent().AddListener(&GenericAchievements::LoadAchievements);
    }
}

Achievement* GenericAchievements::FindMutable(const AchievementData* achievementData) {
    // A null key would otherwise match a counter whose own asset is empty.
    if (!achievementData) return nullptr;
    for (Achievement& achievement : *state->_achievements)
        if (achievement.achievementData.Get() == achievementData) return &achievement;
    return nullptr;
}

// The result points into the current list, so don't hold it across LoadAchievements, which can
// free that list.
const Achievement* GenericAchievements::Find(const AchievementData* achievementData) {
    return FindMutable(achievementData);
}

void GenericAchievements::ProgressAchievement(AchievementData* achievementData, int32_t amount) {
    if (Achievement* achievement = FindMutable(achievementData)) achievement->Progress(amount);
}

void GenericAchievements::SetAchievementProgress(AchievementData* achievementData, int32_t currentValue) {
    Achievement* achievement = FindMutable(achievementData);
    if (!achievement) return;
    // The value goes in before the push, which reads it from the same counter.
    achievement->LoadCurrentValue(currentValue);
    UpdateAchievementOnPlatform(achievementData);
}

void GenericAchievements::UpdateAchievementOnPlatform(AchievementData* achievementData) {
    const Achievement* achievement = FindMutable(achievementData);
    if (!achievement || !state->_platformAchievement) return;
    state->_platformAchievement->UpdateAchievement(*achievement);
}

void GenericAchievements::LoadAchievements(std::shared_ptr<AchievementList> loadedAchievements) {
    for (Achievement& achievement : *state->_achievements) achievement.Reset();
    // A null list becomes an empty one, which keeps the pointer valid for FindMutable and
    // achievements().
    state->_achievements =
        loadedAchievements ? std::move(loadedAchievements) : std::make_shared<AchievementList>();
}

// ---- The progress event -------------------------------------------------------------------------

void AchievementReceiver::InitializeListener() {
    if (GlobalReferences* globals = GlobalReferences::instance())
        Corvo::Common::GameEvents::GameEventManager::AddListener(
            globals->progressAchievementEvent.Get(), &AchievementReceiver::ProgressAchievementReceived);
}

void AchievementReceiver::ProgressAchievementReceived(
    const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GenericAchievements::ProgressAchievement(payload.GetObject<AchievementData>("AchievementData"),
                                             payload.GetInt("Amount"));
}
