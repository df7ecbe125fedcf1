#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/storage/storage.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/achievement_database.h"
#include "progression/economy/generic_achievements.h"
#include "progression/platform/platform.h"
#include "progression/platform/platform_achievements.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/save_system_fixture.h"

namespace veyran::testing {

// What the achievements back end was handed: (id, counter) per push.
using AchievementPushes = std::vector<std::pair<std::string, int>>;

class RecordingAchievements : public Corvo::Common::Platform::PlatformAchievements {
public:
    explicit RecordingAchievements(AchievementPushes* pushes) : _pushes(pushes) {}
    void UpdateAchievement(const Achievement& achievement) override {
        _pushes->emplace_back(achievement.achievementData->id, achievement.currentValue());
    }

private:
    AchievementPushes* _pushes;
};

// A manager of progress over the desktop save system, with the shared events, the achievement table
// the game reports to and a back end that records every push. `start` runs the manager's start-up
// hooks after the save system is active; a relaunch runs them again over the same folder.
class ProgressTest : public SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        Launch();
    }
    virtual void MakeAssets() {}     // the kind's own assets and table, made again on every launch
    virtual void StartManagers() {}  // the kind's start-up hooks

    void Launch() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        using Corvo::Common::GameEvents::GameEventData;
        for (auto field : {&GlobalReferences::progressAchievementEvent, &GlobalReferences::openTrinketsEvent,
                           &GlobalReferences::closeTrinketsEvent, &GlobalReferences::openJukeBoxEvent,
                           &GlobalReferences::closeJukeBoxEvent, &GlobalReferences::setPowerupRegionEvent,
                           &GlobalReferences::gainStatOrbEvent})
            globals->*field = engine::Assets::Create<GameEventData>("Event");
        globals->showPowerupPopupEvent = Corvo::Common::GameEvents::GameEventTrigger(
            engine::Assets::Create<GameEventData>("ShowPowerupPopup"));
        auto* table = engine::Assets::Create<AchievementDatabase>("AchievementDatabase");
        for (const char* id : {"15", "22", "25", "27", "28", "31"})
            table->databaseEntries.push_back(engine::Assets::Create<AchievementData>(id, id, 10));
        MakeAssets();
        StartAndActivate();
        auto backEnd = std::make_unique<RecordingAchievements>(&pushes);
        Corvo::Common::Platform::Platform::SetAchievements(std::move(backEnd));
        GenericAchievements::Initialize();
        AchievementReceiver::InitializeListener();
        StartManagers();
    }
    // A second launch on the same folder, with `chunk` read back from the slot.
    void RelaunchAndLoad(SaveChunk* (*chunk)()) {
        Relaunch();
        pushes.clear();
        Launch();
        Saving::LoadChunk(*chunk());
    }
    // Puts a chunk text in the slot as an older or hand-edited save would have it, then loads it.
    void LoadStored(SaveChunk& chunk, const std::function<void(SaveChunk::SavableValues&)>& fill) {
        backEnd().Save(chunk.fullChunkID(), ChunkText(fill));
        Saving::LoadChunk(chunk);
    }
    // The stored record of a chunk, as the file on disk holds it; none when there is no file.
    std::optional<SaveChunk::SavableValues> Stored(const std::string& fileID) const {
        const auto files = SaveFiles();
        const auto file = files.find("saving.slot1." + fileID + ".sav");
        if (file == files.end()) return std::nullopt;
        std::string error;
        std::vector<std::string> warnings;
        return SaveChunk::SavableValues::FromJson(file->second, error, warnings);
    }
    std::vector<std::string> StoredIDs(const std::string& fileID, const std::string& array) const {
        const auto record = Stored(fileID);
        return record ? record->GetStringArray(array)->values : std::vector<std::string>{};
    }
    // A crash at every file operation of one save in turn (`change`, after `restore` has put the
    // chunk's earlier state back and saved it): the chunk's file then holds the earlier text or the
    // new one, whole, never a torn mix, and the next launch can read it.
    void ExpectEveryCrashLeavesOldOrNew(const std::string& fileID, const std::function<void()>& restore,
                                        const std::function<void()>& change) {
        const std::string file = "saving.slot1." + fileID + ".sav";
        restore();
        const std::string before = SaveFiles()[file];
        engine::Storage::FailNthOperation(0);
        change();
        const int operations = engine::Storage::operationCount();
        const std::string after = SaveFiles()[file];
        ASSERT_NE(before, after);
        ASSERT_GT(operations, 0);
        for (int nth = 1; nth <= operations; ++nth) {
            SCOPED_TRACE("operation " + std::to_string(nth) + " of " + std::to_string(operations));
            restore();
            engine::Storage::FailNthOperation(nth, true);
            change();
            engine::Storage::FailNthOperation(0);
            const std::string now = SaveFiles()[file];
            EXPECT_TRUE(now == before || now == after) << now;
        }
    }
    int Counter(const char* id) const {
        const Achievement* achievement =
            GenericAchievements::Find(AchievementDatabase::FindAchievementByID(id));
        return achievement ? achievement->currentValue() : -1;
    }

    GlobalReferences* globals = nullptr;
    AchievementPushes pushes;
};

}  // namespace veyran::testing
