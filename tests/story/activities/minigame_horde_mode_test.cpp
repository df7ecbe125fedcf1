/*
 * Runs Minigame_HordeMode through the minigame registry with waves of grunts built in code. A test
 * starts the horde, lets a wave's lead-in and spawning pass, kills the wave and steps a few
 * frames, after which the horde moves to its next wave or completes. Ending the minigame early or
 * wiping out the players interrupts this cycle, and the tests check which wave, enemies and
 * mission state remain. The last tests cover the horde spawn group itself, which decides which
 * points become elite.
 */
#include "story/activities/minigame_horde_mode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities_fixture.h"
#include "combat/damage/death.h"
#include "combat/enemies/enemy_spawn.h"
#include "combat/enemies/enemy_spawn_group_horde.h"
#include "support/event_recorder.h"

namespace activities_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;
using State = EnemySpawnGroup::SpawnGroupState;
using MissionState = Missions::MissionState;

// A horde of `waves` waves, each a horde group of `points` city grunts, under one minigame object.
class HordeTest : public ActivitiesTest {
protected:
    void SetUp() override {
        ActivitiesTest::SetUp();
        EnemyDatabaseWithGrunts();
    }

    // Only builds the horde; the caller starts it, and can still change its mission, groups or
    // points before that. The order in _waves is the order of play, and the wave number is the
    // index into it.
    Minigame_HordeMode* Horde(int waves, int points = 1) {
        engine::GameObject* root = engine::GameObject::Create("Horde");
        auto* horde = root->AddComponent<Minigame_HordeMode>();
        horde->_triggersOnComplete.push_back(GameEventTrigger(CountingEvent("horde complete triggers")));
        for (int w = 0; w < waves; ++w) {
            engine::GameObject* groupObject = engine::GameObject::Create("Wave" + std::to_string(w));
            groupObject->transform().SetParent(&root->transform(), false);
            auto* group = groupObject->AddComponent<EnemySpawnGroup_Horde>();
            for (int p = 0; p < points; ++p) {
                engine::GameObject* point = engine::GameObject::Create("Point" + std::to_string(p));
                point->transform().SetParent(&groupObject->transform(), false);
                point->AddComponent<EnemySpawn_Horde>()->zone = EnemyZone::City;
            }
            horde->_waves.push_back({group});
        }
        return horde;
    }
    // The index is not checked, so `wave` must be below the number of waves given to Horde.
    static EnemySpawnGroup* Group(Minigame_HordeMode* horde, int wave) {
        return horde->_waves[static_cast<size_t>(wave)].enemySpawnGroup.Get();
    }
    // Points without a living enemy are skipped, so a wave that is only partly out can be killed
    // too. The enemies go at the end of the frame, which is why callers step frames before they
    // look at the result.
    static void Kill(EnemySpawnGroup* group) {
        for (const auto& point : group->enemySpawns())
            if (point && point->enemyInstance) engine::Destroy(point->enemyInstance.Get());
    }
    // Past a wave's lead-in and its spawning (0.2 s a point).
    void LeadInAndSpawn(int points = 1) {
        // The first lead-in ends with the banner, the second with the spawn. With lead-ins of 2 s,
        // one point takes 4 + 0.2 + 0.1 = 4.3 s and ten points take 6.1 s, so `points` has to
        // match the size of the wave.
        StepSeconds(2 * Minigame_HordeMode::kLeadInSeconds + 0.2f * points + 0.1f);
    }
};

TEST_F(HordeTest, WavesFollowOneAnotherAndTheLastCompletesThroughTheRegistryWithoutTouchingTheLog) {
    Minigame_HordeMode* horde = Horde(3);
    // This reference turns empty once the object is destroyed. The raw `horde` pointer does not,
    // so it must not be used after the last wave has fallen.
    engine::Ref<engine::GameObject> object = &horde->gameObject();
    EventRecorder<int> banners(horde->waveStartedEvent());
    Minigames::StartMinigame(horde);

    // 1.9 s and then 2.1 s lie on either side of the first lead-in's end, which pins the banner to
    // about two seconds.
    StepSeconds(1.9f);
    EXPECT_EQ(banners.count(), 0u);
    StepSeconds(0.2f);
    EXPECT_THAT(banners.all(), ElementsAre(0));
    EXPECT_EQ(Group(horde, 0)->spawnGroupState, State::ReadyToSpawn);  // two more seconds first
    StepSeconds(2.3f);
    EXPECT_EQ(Group(horde, 0)->spawnGroupState, State::Spawned);
    EXPECT_TRUE(horde->hordeModeActive());

    for (int w = 0; w < 3; ++w) {
        ASSERT_EQ(horde->currentWaveIndex(), w);
        Kill(Group(horde, w));
        StepFrames(3);  // gone at the frame's end, the group defeated, the horde sees it
        // No wait after the last wave, since by then the horde has completed and its object is
        // gone.
        if (w < 2) LeadInAndSpawn();
    }
    EXPECT_THAT(banners.all(), ElementsAre(0, 1, 2));
    EXPECT_FALSE(Minigames::inMinigame());
    EXPECT_FALSE(object);
    EXPECT_THAT(raised, ElementsAre("horde complete triggers"));
    // This horde has no mission, so completing it must leave no entry in the mission log.
    EXPECT_THAT(Missions::missionLog(), IsEmpty());
}

struct EndCase {
    const char* name;
    bool complete;  // else cancelled
    MissionState missionAfter;
};

class HordeMissionTest : public HordeTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HordeMissionTest, ItsMissionRunsForTheHordesTimeAndEndsWithIt) {
    Minigame_HordeMode* horde = Horde(2);
    // Has to be set before the start, because starting the horde is what puts the mission in
    // progress.
    horde->_mission = Mission("Horde Night", MissionType::Side);
    Minigames::StartMinigame(horde);
    EXPECT_EQ(StateOf(horde->_mission.Get()), MissionState::InProgress);
    LeadInAndSpawn();
    ASSERT_EQ(Group(horde, 0)->enemiesAlive(), 1);

    if (GetParam().complete)
        Minigames::CompleteCurrentMinigame();
    else
        Minigames::CancelCurrentMinigame();
    // These checks follow the call without a frame in between, so the mission's end and the
    // withdrawal of the wave must happen inside the call. It also means the horde is read before
    // the frame's end, when destroyed objects go.
    EXPECT_EQ(StateOf(horde->_mission.Get()), GetParam().missionAfter);
    EXPECT_EQ(Group(horde, 0)->spawnGroupState, State::ReadyToSpawn);  // the wave is taken back
    EXPECT_EQ(Group(horde, 0)->enemiesAlive(), 0);
    EXPECT_FALSE(horde->waveRoutineRunning());
}

INSTANTIATE_TEST_SUITE_P(Ends, HordeMissionTest,
                         ::testing::Values(EndCase{"Complete", true, MissionState::Complete},
                                           EndCase{"Cancel", false, MissionState::NotStarted}),
                         veyran::testing::CaseName());

struct WipeOutCase {
    const char* name;
    int reachedWave;    // the wave out (or in its lead-in) when every player dies
    bool duringLeadIn;  // else while it is out
    int restartedWave;
};

class HordeWipeOutTest : public HordeTest, public ::testing::WithParamInterface<WipeOutCase> {};

// A wipe-out steps the wave index back by one but not below zero: from wave 2 to wave 1, and from
// wave 0 to wave 0 again.
TEST_P(HordeWipeOutTest, AWipeOutTakesTheHordeBackOneWaveWithOneWaveRoutineOnly) {
    Minigame_HordeMode* horde = Horde(4);
    EventRecorder<int> banners(horde->waveStartedEvent());
    Minigames::StartMinigame(horde);
    LeadInAndSpawn();
    for (int w = 0; w < GetParam().reachedWave; ++w) {
        Kill(Group(horde, w));
        StepFrames(3);  // gone at the frame's end, the group defeated, the horde sees it
        // The wait is left out after the last kill when the reached wave should still be in its
        // lead-in. For reachedWave 2 with duringLeadIn, w = 0 waits because 1 < 2, and w = 1 does
        // not.
        if (w + 1 < GetParam().reachedWave || !GetParam().duringLeadIn) LeadInAndSpawn();
    }
    if (GetParam().duringLeadIn) StepSeconds(2.5f);  // the banner is up, the spawn two seconds away
    ASSERT_EQ(horde->currentWaveIndex(), GetParam().reachedWave);
    // Forgets the banners raised on the way here, so the later check sees only those that follow
    // the wipe-out.
    banners.clear();

    Death::allPlayersDieEvent().Invoke();
    EXPECT_FALSE(horde->hordeModeActive());
    for (int w = 0; w < 4; ++w) EXPECT_EQ(Group(horde, w)->enemiesAlive(), 0) << "wave " << w;
    EXPECT_EQ(horde->currentWaveIndex(), GetParam().restartedWave);

    // Long past where the interrupted routine would have spawned its wave: only the restarted one is out.
    LeadInAndSpawn();
    StepSeconds(2);
    EXPECT_THAT(banners.all(), ElementsAre(GetParam().restartedWave));
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(Group(horde, w)->spawnGroupState == State::Spawned, w == GetParam().restartedWave)
            << "wave " << w;
    EXPECT_EQ(horde->currentWaveIndex(), GetParam().restartedWave);
    EXPECT_TRUE(horde->hordeModeActive());
}

INSTANTIATE_TEST_SUITE_P(Waves, HordeWipeOutTest,
                         ::testing::Values(WipeOutCase{"InWaveZero", 0, false, 0},
                                           WipeOutCase{"InTheThirdWave", 2, false, 1},
                                           WipeOutCase{"InTheLeadInOfTheThirdWave", 2, true, 1},
                                           WipeOutCase{"InTheLeadInOfWaveZero", 0, true, 0}),
                         veyran::testing::CaseName());

// Without waves the horde neither spawns nor completes, so it is still the current minigame five
// seconds later.
TEST_F(HordeTest, AHordeWithoutWavesIsLoggedAndSpawnsNothing) {
    Minigames::StartMinigame(Horde(0));
    StepSeconds(5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no waves"));
    EXPECT_TRUE(Minigames::inMinigame());
}

// ---- the horde spawn group ---------------------------------------------------------------------------

TEST_F(HordeTest, EachWaveMakesAGrowingShareOfItsPointsEliteRoundingHalvesToEven) {
    constexpr int kPoints = 10;
    Minigame_HordeMode* horde = Horde(4, kPoints);
    Minigames::StartMinigame(horde);
    // The values fit n = points * wave / waves, with points 0 to n made elite, hence n + 1 of
    // them. Wave 1 gives 10 * 1 / 4 = 2.5, which rounds to 2 and makes three elites; rounding
    // halves up would make four.
    const std::vector<int> expectedElite = {1, 3, 6, 9};  // n = 0, 2.5 -> 2, 5, 7.5 -> 8; points 0..n
    for (int w = 0; w < 4; ++w) {
        LeadInAndSpawn(kPoints);
        EnemySpawnGroup* group = Group(horde, w);
        ASSERT_EQ(group->enemiesAlive(), kPoints) << "wave " << w;
        int elite = 0;
        for (size_t i = 0; i < group->enemySpawns().size(); ++i) {
            const bool isElite = group->enemySpawns()[i]->EliteEnemy();
            elite += isElite;
            // Checks each point and not just the total, since the elites have to be the first
            // points in the group's order.
            EXPECT_EQ(isElite, static_cast<int>(i) < expectedElite[static_cast<size_t>(w)])
                << "wave " << w << " point " << i;
        }
        EXPECT_EQ(elite, expectedElite[static_cast<size_t>(w)]);
        EXPECT_EQ(static_cast<EnemySpawnGroup_Horde*>(group)->minigame(), horde);
        Kill(group);
        StepFrames(3);  // gone at the frame's end, the group defeated, the horde sees it
    }
    EXPECT_FALSE(Minigames::inMinigame());
}

TEST_F(HordeTest, AHordeGroupLogsAPointThatIsNoHordePointAndNeverSpawnsOnStart) {
    Minigame_HordeMode* horde = Horde(1, 1);
    EnemySpawnGroup* group = Group(horde, 0);
    // Set before the group's first frame, so that it is in place when the group starts.
    group->_spawnOnStart = true;
    engine::GameObject* plain = engine::GameObject::Create("PlainPoint");
    plain->transform().SetParent(&group->transform(), false);
    plain->AddComponent<EnemySpawn>()->zone = EnemyZone::City;
    Minigames::StartMinigame(horde);
    StepFrames(1);
    EXPECT_EQ(group->spawnGroupState, State::ReadyToSpawn);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "set to spawn on start"));

    LeadInAndSpawn(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"PlainPoint\" is not a horde spawn point"));
    EXPECT_EQ(group->enemiesAlive(), 2);  // it still spawns, as a normal enemy
}

}  // namespace
}  // namespace activities_test
