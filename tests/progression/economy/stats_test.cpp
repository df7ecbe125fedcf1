/*
 * Follows a stat point from the touched orb to the saved level: the gain makes a point pending and
 * opens the popup, ReceiveStat spends it, and the stat, the region's count, the achievement
 * counters and the stored record change with it. The fixture's choice decides whether the popup is
 * answered at once or the point stays owed. Stats is used through static calls, so levels carry
 * over from one step to the next until a quit or a relaunch clears them. The later tests cover
 * limits, stored values out of range, and a save cut short by a crash.
 */
#include "progression/economy/stats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/economy/collectable_saving.h"
#include "progression/economy/progress_fixture.h"
#include "progression/economy/stat_orb_database.h"
#include "progression/economy/trigger_object_stat_orb.h"

namespace {

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using engine::LogLevel;
using Zone = MissionData::MissionZone;
using Pushes = veyran::testing::AchievementPushes;

// Stats and collectables over one save folder, with three forest orbs in the table. The stat-choice
// popup is stood in for by `choice`: while it is set, each opening of the popup confirms that stat.
class StatsTest : public veyran::testing::ProgressTest {
protected:
    // Launch calls this on each start, so the vector is emptied first; otherwise index 0 would
    // still name an orb of the run before.
    void MakeAssets() override {
        auto* table = engine::Assets::Create<StatOrbDatabase>("StatOrbDatabase");
        orbs.clear();
        // Eighty orbs, orb0 to orb79, all in the forest. The longest test takes 21 of them.
        for (int i = 0; i < 80; ++i) {
            auto* orb = engine::Assets::Create<StatOrbData>("Orb" + std::to_string(i));
            orb->id = "orb" + std::to_string(i);
            orb->zone = Zone::Forest;
            table->databaseEntries.push_back({orb->id, orb});
            orbs.push_back(orb);
        }
    }
    // The popup event is a new asset on each launch, so the listener has to be added again here.
    void StartManagers() override {
        CollectableSaving::Initialize();
        Stats::Initialize();
        GameEventManager::AddListener(globals->showPowerupPopupEvent.gameEventData.Get(),
                                      [this](const GameEventInfo&) {
                                          ++popups;
                                          // The confirmation is made from inside the popup's own
                                          // event. With no choice set, the popup is only counted
                                          // and the point stays pending.
                                          if (choice) Stats::ReceiveStat(*choice, 1);
                                      });
    }
    // An orb in the world, touched; its gain arrives half a game second later.
    void TakeOrb(StatOrbData* orb) {
        engine::GameObject* object = engine::GameObject::Create(orb->name());
        object->AddComponent<TriggerObject_StatOrb>()->SetStatOrbData(orb);
        // The component gets one frame to start before it is touched.
        StepFrames(1);
        if (auto* pickup = object->GetComponent<TriggerObject_StatOrb>()) pickup->TriggerAction(nullptr);
        // Slightly longer than the half second the gain takes, so the popup has opened by the time
        // this helper returns.
        StepSeconds(0.6f);
    }

    std::vector<StatOrbData*> orbs;
    std::optional<StatType> choice;
    int popups = 0;
};

TEST_F(StatsTest, AnOrbOwesItsPointUntilThePopupSpendsItAndIsGoneForGood) {
    TakeOrb(orbs[0]);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(Stats::pendingPoints(), 1);
    EXPECT_TRUE(CollectableSaving::IsCollected("orb0"));
    EXPECT_EQ(Stats::currentPowerupZone(), Zone::Forest);
    // The debt is on disk before a stat is chosen, which is what lets it outlive a quit.
    EXPECT_EQ(Stored("stats")->GetInt("PendingPoints"), 1);

    Stats::ReceiveStat(StatType::Luck, 1);  // the popup's confirmation
    EXPECT_EQ(Stats::GetStatValue(StatType::Luck), 1);
    EXPECT_EQ(Stats::GetStatsInRegion(Zone::Forest), 1);
    EXPECT_EQ(Stats::pendingPoints(), 0);
    EXPECT_EQ(pushes, (Pushes{{"25", 1}, {"27", 1}}));

    // The orb's pickup in a reloaded scene goes as it starts, by its data's id.
    engine::GameObject* again = engine::GameObject::Create("Again");
    again->AddComponent<TriggerObject_StatOrb>()->SetStatOrbData(orbs[0]);
    // The Ref turns false once the object is gone, which the raw pointer could not show.
    engine::Ref<engine::GameObject> ref(again);
    StepFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(StatsTest, AQuitBeforeTheChoiceKeepsThePointOwedAndTheNextContinueOffersItAgain) {
    TakeOrb(orbs[0]);
    Quitting::quitToMenuEvent().Invoke();
    // The quit clears the pending point in memory only; the stored record still holds it.
    EXPECT_EQ(Stats::pendingPoints(), 0);
    RelaunchAndLoad(&Stats::saveChunk);
    // RelaunchAndLoad has already loaded the chunk once with no choice set. Resetting the count
    // leaves only the second load, the one answered with Health, to be measured.
    popups = 0;
    choice = StatType::Health;
    Saving::LoadChunk(*Stats::saveChunk());
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(Stats::GetStatValue(StatType::Health), 1);
    EXPECT_EQ(Stats::pendingPoints(), 0);
}

class StatsMaximumTest : public StatsTest, public ::testing::WithParamInterface<StatType> {};

TEST_P(StatsMaximumTest, OrbsRaiseEachStatToItsMaximumAndNoFurther) {
    const StatType stat = GetParam();
    choice = stat;
    // Nineteen points stop one short of the maximum of 20, so the pushes of the last step can be
    // checked alone.
    for (int i = 0; i < 19; ++i) TakeOrb(orbs[i]);
    EXPECT_EQ(Stats::GetStatValue(stat), 19);
    EXPECT_FALSE(Stats::IsStatMaxed(stat));
    pushes.clear();
    TakeOrb(orbs[19]);
    EXPECT_EQ(Stats::GetStatValue(stat), Stats::GetMaxStatValue(stat));
    EXPECT_TRUE(Stats::IsStatMaxed(stat));
    const std::string id = stat == StatType::Power ? "31" : stat == StatType::Luck ? "27" : "28";
    // The twentieth point pushes "25" and the stat's own id at 20 each. Reaching the maximum then
    // pushes the stat's id once more, raising its counter by 19 to 39.
    EXPECT_EQ(pushes, (Pushes{{"25", 20}, {id, 20}, {id, 39}}));

    TakeOrb(orbs[20]);
    EXPECT_EQ(Stats::GetStatValue(stat), 20);
    EXPECT_EQ(Stats::pendingPoints(), 1) << "the refused point stays owed for another stat";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is at its maximum"));
    choice.reset();
    // The owed point needs a stat with room: Luck when Power is full, Power in the other two
    // cases.
    const StatType other = stat == StatType::Power ? StatType::Luck : StatType::Power;
    Stats::ReceiveStat(other, 1);
    EXPECT_EQ(Stats::GetStatValue(other), 1);
    EXPECT_EQ(Stats::pendingPoints(), 0);
    // Twenty points in the full stat plus one in the other; the refused attempt was not counted.
    EXPECT_EQ(Stats::GetStatsInRegion(Zone::Forest), 21);
}

INSTANTIATE_TEST_SUITE_P(Stats, StatsMaximumTest,
                         ::testing::Values(StatType::Power, StatType::Luck, StatType::Health));

TEST_F(StatsTest, WithAllThreeAtTheirMaximumAPointStillGoesAndReportsOnlyItself) {
    for (StatType stat : {StatType::Power, StatType::Luck, StatType::Health}) Stats::SetStatValue(stat, 20);
    Stats::ReceiveStat(StatType::Luck, 1);
    // A full stat refuses a point only while another has room. With all three at 20 the value
    // passes the maximum, and the extra push for reaching it does not come.
    EXPECT_EQ(Stats::GetStatValue(StatType::Luck), 21);
    EXPECT_EQ(pushes, (Pushes{{"25", 1}, {"27", 1}}));
}

TEST_F(StatsTest, APointOutsideTheThreeRegionsRaisesTheStatButNoCount) {
    for (Zone zone : {Zone::Neutral, Zone::Tutorial}) {
        orbs[0]->zone = zone;
        // Called directly, without the pickup and its delay; choice is unset, so the next line
        // confirms the point.
        Stats::GainStatOrb(orbs[0]);
        Stats::ReceiveStat(StatType::Power, 1);
    }
    EXPECT_EQ(Stats::GetStatValue(StatType::Power), 2);
    for (Zone zone : {Zone::Forest, Zone::Mountain, Zone::City}) EXPECT_EQ(Stats::GetStatsInRegion(zone), 0);
}

TEST_F(StatsTest, ThePowerupRegionFollowsTheFirstTrueFlag) {
    GameEventInfo payload;
    payload.PutBool("MountainRegion", true);
    payload.PutBool("CityRegion", true);
    Stats::ReceivePowerupRegion(payload);
    EXPECT_EQ(Stats::currentPowerupZone(), Zone::Mountain);
    // A payload with no flag set keeps the zone as it was instead of falling back to Neutral.
    Stats::ReceivePowerupRegion(GameEventInfo{});
    EXPECT_EQ(Stats::currentPowerupZone(), Zone::Mountain);
    Stats::ReceiveStat(StatType::Power, 1);
    EXPECT_EQ(Stats::GetStatsInRegion(Zone::Mountain), 1);
}

TEST_F(StatsTest, OrbCountsPerRegionAndTheMaximumThresholds) {
    EXPECT_EQ(Stats::GetStatsPerZone(Zone::Forest), 19);
    EXPECT_EQ(Stats::GetStatsPerZone(Zone::Mountain), 17);
    EXPECT_EQ(Stats::GetStatsPerZone(Zone::City), 18);
    EXPECT_EQ(Stats::GetStatsPerZone(Zone::Tutorial), 15);
    EXPECT_EQ(Stats::GetStatsPerZone(Zone::Neutral), 15);
    // 7 is none of the three stats; the queries answer false and 0 for it.
    EXPECT_FALSE(Stats::IsStatMaxed(static_cast<StatType>(7)));
    EXPECT_EQ(Stats::GetStatValue(static_cast<StatType>(7)), 0);
}

TEST_F(StatsTest, TheLevelsComeBackOnTheNextLaunchAndASecondContinueCountsThemOnce) {
    choice = StatType::Power;
    for (int i = 0; i < 5; ++i) TakeOrb(orbs[i]);
    choice = StatType::Luck;
    for (int i = 5; i < 8; ++i) TakeOrb(orbs[i]);
    RelaunchAndLoad(&Stats::saveChunk);
    EXPECT_EQ(Stats::GetStatValue(StatType::Power), 5);
    EXPECT_EQ(Stats::GetStatValue(StatType::Luck), 3);
    EXPECT_EQ(Stats::GetStatValue(StatType::Health), 0);
    EXPECT_EQ(Stats::GetStatsInRegion(Zone::Forest), 8);
    // A load pushes each stat's level once, a zero included, and does not push "25".
    EXPECT_EQ(pushes, (Pushes{{"31", 5}, {"27", 3}, {"28", 0}}));

    // Back to the menu and Continue again in the same run.
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(Stats::GetCharacterLevel(), 0);
    Saving::LoadChunk(*Stats::saveChunk());
    // Adding the stored levels again on the second load would give 10 and 6 here.
    EXPECT_EQ(Counter("31"), 5);
    EXPECT_EQ(Counter("27"), 3);
    EXPECT_EQ(Stats::GetCharacterLevel(), 8);
}

TEST_F(StatsTest, StoredLevelsOutOfRangeAreClampedWithAWarning) {
    LoadStored(*Stats::saveChunk(), [](SaveChunk::SavableValues& v) {
        v.SetInt("PowerStat", -4);
        v.SetInt("LuckStat", 2);
        v.SetInt("HealthStat", 1000000);
    });
    EXPECT_EQ(Stats::GetStatValue(StatType::Power), 0);
    EXPECT_EQ(Stats::GetStatValue(StatType::Luck), 2);
    // -4 is raised to 0 and 1000000 cut to 60, so the stored range reaches beyond the maximum of
    // 20. Luck's 2 is in range and draws no warning.
    EXPECT_EQ(Stats::GetStatValue(StatType::Health), 60);
    EXPECT_EQ(log.Count(LogLevel::Warning, "PowerStat"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "HealthStat"), 1);
}

TEST_F(StatsTest, APowerupOpensThePopupWithoutAnOrb) {
    engine::GameObject* object = engine::GameObject::Create("Powerup");
    auto* powerup = object->AddComponent<Powerup>();
    powerup->SetPopupTrigger(globals->showPowerupPopupEvent);
    engine::Ref<engine::GameObject> ref(object);
    powerup->TriggerAction(nullptr);
    StepFrames(1);
    EXPECT_EQ(popups, 1);
    EXPECT_FALSE(ref);
    // Unlike an orb, a Powerup adds no pending point and leaves the zone alone.
    EXPECT_EQ(Stats::pendingPoints(), 0);
    EXPECT_EQ(Stats::currentPowerupZone(), Zone::Neutral);
}

TEST_F(StatsTest, ACrashDuringTheSaveLeavesTheEarlierOrTheNewLevelsWhole) {
    ExpectEveryCrashLeavesOldOrNew(
        "stats",
        [] {
            // Dropping the levels in memory first makes every round start from one Power point, so
            // the save under test goes from 1 to 2 each time and can be compared with the same two
            // texts.
            Stats::QuitReceived();
            Stats::ReceiveStat(StatType::Power, 1);
        },
        [] { Stats::ReceiveStat(StatType::Power, 1); });
}

}  // namespace
