/*
 * Checks how achievement progress travels from a sender or a progress event to the counters in
 * GenericAchievements and on to the platform back end. AchievementSender looks an id up in the
 * database and raises the progress event; AchievementReceiver listens for it and changes the
 * counter, and each change is pushed to the back end, here one that records its calls. The
 * database, the back end and the listener have to be set up before anything is sent. Separate
 * tests cover the percentage arithmetic and the platform's own back end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/scrivo.h"
#include "progression/economy/achievement.h"
#include "progression/economy/achievement_database.h"
#include "progression/economy/achievement_sender.h"
#include "progression/economy/generic_achievements.h"
#include "progression/platform/platform.h"
#include "progression/platform/platform_achievements.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformAchievements;
using engine::LogLevel;

// A back end that keeps what it is handed: (id, counter) per push.
class RecordingAchievements : public PlatformAchievements {
public:
    // The vector is borrowed, not owned, and has to outlive the pushes made through this back end.
    explicit RecordingAchievements(std::vector<std::pair<std::string, int>>* pushes) : _pushes(pushes) {}
    // Runs the base behaviour first, so its log lines still appear, and then notes the counter as
    // it stands after the change.
    void UpdateAchievement(const Achievement& achievement) override {
        PlatformAchievements::UpdateAchievement(achievement);
        _pushes->emplace_back(achievement.achievementData->id, achievement.currentValue());
    }
    using PlatformAchievements::loadedEvent;

private:
    std::vector<std::pair<std::string, int>>* _pushes;
};

using Pushes = std::vector<std::pair<std::string, int>>;

// The counters over a table of three achievements, two of which share the id "dup", and a back end
// that records every push.
class AchievementsTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->progressAchievementEvent =
            engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>("ProgressAchievement");
        five = engine::Assets::Create<AchievementData>("Five", "5", 5);
        five->achievementName = "Five Alive";
        dupFirst = engine::Assets::Create<AchievementData>("DupFirst", "dup", 1);
        dupSecond = engine::Assets::Create<AchievementData>("DupSecond", "dup", 1);
        auto* database = engine::Assets::Create<AchievementDatabase>("AchievementDatabase");
        database->databaseEntries = {five, dupFirst, dupSecond};
        auto backEnd = std::make_unique<RecordingAchievements>(&pushes);
        // The raw pointer is taken before the move, which leaves backEnd empty; Platform owns the
        // object from then on.
        recording = backEnd.get();
        Platform::SetAchievements(std::move(backEnd));
        GenericAchievements::Initialize();
        AchievementReceiver::InitializeListener();
    }
    // -999 marks an achievement that has no counter in the current list, which differs from a
    // counter that stands at 0.
    static int Counter(const AchievementData* data) {
        const Achievement* achievement = GenericAchievements::Find(data);
        return achievement ? achievement->currentValue() : -999;
    }

    GlobalReferences* globals = nullptr;
    AchievementData* five = nullptr;
    AchievementData* dupFirst = nullptr;
    AchievementData* dupSecond = nullptr;
    RecordingAchievements* recording = nullptr;
    Pushes pushes;
    AchievementSender sender;
};

// The counter runs 0 + 3 = 3, then 3 + 1 = 4, then 4 - 2 = 2, and each push carries the new total,
// not the amount sent.
TEST_F(AchievementsTest, ASentAmountGrowsTheCounterAndEveryChangeReachesTheBackEnd) {
    sender.Send("5", 3);
    sender.Send("5", 1);
    sender.Send("5", -2);  // lowers, and is still pushed
    EXPECT_EQ(Counter(five), 2);
    EXPECT_EQ(pushes, (Pushes{{"5", 3}, {"5", 4}, {"5", 2}}));
    EXPECT_EQ(log.Count(LogLevel::Message,
                        "Achievements Progress Achievement: ID: 5 \t Name: Five Alive \t Progress: 3 / 5 "),
              1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Unlocked Achievement Five Alive"), 3);
}

TEST_F(AchievementsTest, AnUnknownIdIsLoggedAndRaisesNothing) {
    // Counts raises of the progress event itself, which shows that an unknown id is dropped by the
    // sender before any listener hears of it.
    int raised = 0;
    Corvo::Common::GameEvents::GameEventManager::AddListener(
        globals->progressAchievementEvent.Get(),
        [&](const Corvo::Common::GameEvents::GameEventInfo&) { ++raised; });
    Corvo::Common::Utility::Scrivo::settings() = Corvo::Common::Utility::ScrivoSettings{};
    Corvo::Common::Utility::Scrivo::settings()->showAll = true;
    sender.Send("missing", 1);
    sender.Send("", 1);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(pushes.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Message, "missing Does not exist in the db"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "[Achievements]"));
}

// The lookup goes by id but the counter belongs to the asset, so the second row with the same id
// stays at 0.
TEST_F(AchievementsTest, ARepeatedIdFindsTheFirstRowAndProgressesOnlyThatAsset) {
    EXPECT_EQ(AchievementDatabase::FindAchievementByID("dup"), dupFirst);
    sender.Send("dup", 1);
    EXPECT_EQ(Counter(dupFirst), 1);
    EXPECT_EQ(Counter(dupSecond), 0);
}

TEST_F(AchievementsTest, TheProgressEventFromATriggerListCountsWithoutTheSender) {
    Corvo::Common::GameEvents::GameEventTrigger trigger(globals->progressAchievementEvent);
    // The receiver reads the asset and the amount under these two keys, so a designer's trigger
    // list can report progress without an id lookup.
    trigger.objects.push_back({"AchievementData", five});
    trigger.ints.push_back({"Amount", 4});
    trigger.Trigger(false);
    Corvo::Common::GameEvents::GameEventTrigger empty(globals->progressAchievementEvent);
    empty.Trigger(false);  // no asset: nothing changes
    EXPECT_EQ(Counter(five), 4);
    EXPECT_EQ(pushes, (Pushes{{"5", 4}}));
}

// The percentage is counter / required in whole numbers, times 100: 4/5 gives 0, 9/5 gives 1 and
// so 100, 10/5 gives 200. A requirement of 0 gives 0 and must not divide. In the last row the
// product does not fit an int; it is held at INT32_MIN, where plain wrapping would give 0.
struct PercentCase {
    int required;
    int counter;
    int percent;
};

class AchievementPercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(AchievementPercentTest, IsWholeHundredsOfTheRequirement) {
    // This suite does not use the runtime fixture, so it makes its own; declared first, it is
    // destroyed after the data and the achievement.
    engine::Runtime runtime;
    AchievementData data("A", "a", GetParam().required);
    Achievement achievement(&data);
    achievement.LoadCurrentValue(GetParam().counter);
    EXPECT_EQ(achievement.percentCompleted(), GetParam().percent);
    EXPECT_EQ(achievement.complete(), GetParam().counter >= GetParam().required);
}

INSTANTIATE_TEST_SUITE_P(Cases, AchievementPercentTest,
                         ::testing::Values(PercentCase{5, 4, 0}, PercentCase{5, 5, 100},
                                           PercentCase{5, 9, 100}, PercentCase{5, 10, 200},
                                           PercentCase{0, 7, 0}, PercentCase{0, 0, 0},
                                           PercentCase{5, -5, -100}, PercentCase{1, INT32_MIN, INT32_MIN}));

TEST(AchievementLoadValueTest, AServicePercentageGivesWholeRequirements) {
    engine::Runtime runtime;
    AchievementData data("A", "a", 7);
    Achievement achievement(&data);
    for (const auto& [percent, counter] :
         std::vector<std::pair<int, int>>{{99, 0}, {100, 7}, {199, 7}, {200, 14}, {0, 0}}) {
        // Loading goes the other way, percent / 100 in whole numbers times the requirement of 7:
        // 99 gives 0, 199 gives 1 * 7 = 7 and 200 gives 2 * 7 = 14. Each load replaces the last
        // value, as the closing 0 shows.
        achievement.LoadValue(percent);
        EXPECT_EQ(achievement.currentValue(), counter) << percent;
    }
    achievement.Reset();
    EXPECT_EQ(achievement.currentValue(), 0);
}

TEST_F(AchievementsTest, ALoadedListReplacesTheCountersAndTheOldOnesGoToZero) {
    sender.Send("5", 3);
    auto loaded = std::make_shared<GenericAchievements::AchievementList>();
    loaded->emplace_back(five);
    // 100 percent of a requirement of 5 loads a counter of 5. The 3 sent earlier belongs to the
    // replaced list, so the next send of 1 makes 6 and not 9.
    loaded->back().LoadValue(100);
    recording->loadedEvent().Invoke(loaded);
    // Compares addresses: the shared list itself is taken over, not copied.
    EXPECT_EQ(&GenericAchievements::achievements(), loaded.get());
    sender.Send("5", 1);
    EXPECT_EQ(Counter(five), 6);
    sender.Send("dup", 1);  // the loaded list lacks it: nothing counts
    EXPECT_EQ(Counter(dupFirst), -999);
}

// Setting a level replaces the 3 with 2 where sending would have added, and the second call is
// pushed even though the value does not change.
TEST_F(AchievementsTest, ASetLevelReplacesTheCounterAndIsPushed) {
    sender.Send("5", 3);
    GenericAchievements::SetAchievementProgress(five, 2);
    GenericAchievements::SetAchievementProgress(five, 2);
    EXPECT_EQ(Counter(five), 2);
    EXPECT_EQ(pushes, (Pushes{{"5", 3}, {"5", 2}, {"5", 2}}));
}

TEST(AchievementsStartTest, TheShippedPlatformTakesTheCountersAndOnlyLogsThem) {
    // Declared before the runtime, so it captures from the start and is still there while the
    // runtime is torn down.
    engine::LogCapture log;
    engine::Runtime runtime;
    auto* data = engine::Assets::Create<AchievementData>("Lone", "1", 1);
    data->achievementName = "Lone";
    engine::Assets::Create<AchievementDatabase>("AchievementDatabase")->databaseEntries = {data};
    // Installs the platform's own back end in place of the recording one, and has to precede the
    // progress call.
    Platform::Initialize();
    GenericAchievements::Initialize();
    ASSERT_NE(Platform::achievements(), nullptr);
    GenericAchievements::ProgressAchievement(data, 1);
    runtime.StepFrames(3, 0.02f);
    // Three frames have passed and the back end still does not report itself initialized, yet the
    // progress call was accepted and logged once.
    EXPECT_FALSE(Platform::achievements()->initialized());
    EXPECT_EQ(log.Count(LogLevel::Message, "Unlocked Achievement Lone"), 1);
}

}  // namespace
