/*
 * Drives CombatMusic with real enemies and judges it by the audio system's instance records. SetUp
 * loads the sounds, fills the zone table and makes the player before it initializes CombatMusic;
 * the tests then add and destroy enemies and step time. A fight starts a looping track and a
 * snapshot for its zone, and both run on for two game seconds after the last enemy is gone, then
 * fade and are released. While the track runs it is also registered in FMODEventManager, and
 * several tests check that this entry goes when the track does.
 */
#include "presentation/audio/combat_music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemies/enemy_world.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "presentation/audio/combat_music_database.h"
#include "presentation/audio/fmod_event_manager.h"
#include "support/gameplay_states.h"

namespace enemy_test {
namespace {

using engine::Audio;
using engine::AudioInstanceRecord;
using engine::AudioPlaybackState;
using engine::AudioStopCause;
using engine::LogLevel;

// Builds the path for both the catalog and the table, so the two always agree: "City" gives
// "event:/Music/Combat/City".
std::string Track(const char* zone) {
    return std::string("event:/Music/Combat/") + zone;
}
std::string Snapshot(const char* zone) {
    return std::string("snapshot:/Combat/") + zone;
}

// A player on a floor, enemies standing near enough to take him on, and the combat sounds of the
// forest, the city and the mountain.
class CombatMusicTest : public EnemyWorld {
protected:
    void SetUp() override {
        Floor();
        engine::AudioCatalog catalog;
        for (const char* zone : {"Forest", "City", "Mountain"}) {
            catalog.events.push_back({.path = Track(zone),
                                      .looping = true,
                                      .fadeOutMs = 500,
                                      .parameters = {{.name = "Intensity"}}});
            catalog.events.push_back({.path = Snapshot(zone), .looping = true, .fadeOutMs = 500});
        }
        Audio::LoadCatalog(catalog);
        // The asset's name also appears in quotes in the error messages that the missing row cases
        // expect, so changing it means changing them too.
        database = engine::Assets::Create<CombatMusicDatabase>("CombatMusicDatabase");
        for (const auto& [zone, name] :
             {std::pair{EnemyZone::Forest, "Forest"}, std::pair{EnemyZone::City, "City"},
              std::pair{EnemyZone::Mountain, "Mountain"}})
            database->combatMusicSets.push_back(
                {.zone = zone, .fmodSnapshot = Snapshot(name), .fmodEvent = Track(name)});
        lead = MakePlayer("Lead", {0, 1.1f, 0});
        // Comes last, when the catalog, the table and the player are in place.
        CombatMusic::Initialize();
    }

    // The zone is assigned before any frame is stepped, so the first poll that sees the enemy
    // already reads the right one. Tests with two enemies put the second at x = -3, on the other
    // side of the player.
    TestEnemy Enemy(const char* name, EnemyZone zone, float x = 3) {
        TestEnemy enemy = MakeEnemy(name, {x, 1.1f, 0});
        enemy.enemy->AssignEnemyZone(zone);
        return enemy;
    }
    void Remove(TestEnemy& enemy) { engine::Destroy(enemy.body.object); }

    // The one instance of `path` the audio system has seen, or null.
    static const AudioInstanceRecord* Only(const std::string& path) {
        const std::vector<const AudioInstanceRecord*> records = Audio::InstancesOf(path);
        // No record and two records both fail here, so each check built on this also proves that
        // the sound was started exactly once in the test.
        EXPECT_EQ(records.size(), 1u) << path;
        return records.size() == 1 ? records.front() : nullptr;
    }
    static bool Playing(const std::string& path) {
        const AudioInstanceRecord* record = Only(path);
        return record && record->state == AudioPlaybackState::Playing && !record->released;
    }
    // Checks how the stop was asked for and that the handle was given up. It does not wait for the
    // 500 ms fade to end.
    static bool StoppedWithFadeAndReleased(const std::string& path) {
        const AudioInstanceRecord* record = Only(path);
        return record && record->lastStop == AudioStopCause::AllowFadeOut && record->released;
    }

    CombatMusicDatabase* database = nullptr;
    TestPlayer lead;
};

TEST_F(CombatMusicTest, TheFirstAggroStartsTheZonesSoundsAndTheyStopTwoGameSecondsAfterTheLast) {
    StepFrames(5);
    EXPECT_TRUE(Audio::instances().empty()) << "no fight, no combat sounds";

    TestEnemy grunt = Enemy("Grunt", EnemyZone::City);
    TestEnemy second = Enemy("Second", EnemyZone::City, -3);
    StepFrames(2);
    ASSERT_TRUE(CombatMusic::combatMusicPlaying());
    EXPECT_TRUE(Playing(Track("City")));
    EXPECT_TRUE(Playing(Snapshot("City")));
    // Exactly one instance is registered under the path, and it is the very one CombatMusic holds.
    EXPECT_EQ(FMODEventManager::GetEventInstances(Track("City")), std::vector{CombatMusic::eventInstance()});
    // The registry carries designers' parameter events to the running track.
    FMODEventManager::SetParameterOnEvent(Track("City"), "Intensity", 0.5f);
    EXPECT_FLOAT_EQ(Only(Track("City"))->FindParameter("Intensity")->value, 0.5f);

    // Three seconds is longer than the lingering, so a stop wrongly begun by the first enemy's end
    // would show here.
    Remove(grunt);  // one enemy still fights
    StepSeconds(3);
    EXPECT_TRUE(Playing(Track("City")));

    Remove(second);
    StepFrames(2);
    EXPECT_FALSE(CombatMusic::combatMusicPlaying()) << "the fight is over at once";
    engine::Time::SetTimeScale(0);  // the lingering counts game time
    StepSeconds(5);
    EXPECT_TRUE(Playing(Track("City")));
    engine::Time::SetTimeScale(1);
    // With the clock running again, 1.8 s leaves the sounds just short of the two seconds and the
    // further 0.3 s takes them past. The 5 s at time scale 0 must not count.
    StepSeconds(1.8f);
    EXPECT_TRUE(Playing(Track("City")));
    EXPECT_TRUE(Playing(Snapshot("City")));
    StepSeconds(0.3f);
    EXPECT_TRUE(StoppedWithFadeAndReleased(Track("City")));
    EXPECT_TRUE(StoppedWithFadeAndReleased(Snapshot("City")));
    EXPECT_FALSE(FMODEventManager::HasPath(Track("City")));
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

TEST_F(CombatMusicTest, AZoneChangeDuringAFightKeepsTheTrackAndTheStopReleasesTheOneThatWasRegistered) {
    TestEnemy cityGrunt = Enemy("CityGrunt", EnemyZone::City);
    TestEnemy mountainGrunt = Enemy("MountainGrunt", EnemyZone::Mountain, -3);
    StepFrames(2);
    // The rest of the test depends on the fight having begun in the city, so it ends here if the
    // mountain was chosen.
    ASSERT_EQ(CombatMusic::currentZone(), EnemyZone::City);
    Remove(cityGrunt);
    StepFrames(2);
    EXPECT_EQ(CombatMusic::currentZone(), EnemyZone::Mountain) << "re-read at every poll";
    EXPECT_TRUE(Playing(Track("City"))) << "what plays was chosen when the fight began";
    EXPECT_TRUE(Audio::InstancesOf(Track("Mountain")).empty());

    Remove(mountainGrunt);
    StepSeconds(2.2f);
    EXPECT_TRUE(StoppedWithFadeAndReleased(Track("City")));
    EXPECT_TRUE(StoppedWithFadeAndReleased(Snapshot("City")));
    // By now the current zone has moved on to the mountain. A stop that looked up the path by that
    // zone would miss the city's entry and leave it in the registry.
    EXPECT_FALSE(FMODEventManager::HasPath(Track("City"))) << "no released handle is left behind";
    EXPECT_FALSE(FMODEventManager::HasPath(Track("Mountain")));

    // The next fight starts fresh instances of its own zone.
    Enemy("Next", EnemyZone::Mountain);
    StepFrames(2);
    EXPECT_TRUE(Playing(Track("Mountain")));
    EXPECT_TRUE(Playing(Snapshot("Mountain")));
    EXPECT_EQ(FMODEventManager::GetEventInstances(Track("Mountain")),
              std::vector{CombatMusic::eventInstance()});
}

TEST_F(CombatMusicTest, AFightBegunDuringTheLingeringStartsAfreshOnTheFrameAfterTheStop) {
    TestEnemy first = Enemy("First", EnemyZone::Forest);
    StepFrames(2);
    Remove(first);
    // The new enemy comes 1 s into the wait. After 0.95 s more, about 1.95 s in all, the forest
    // still plays; the next 0.1 s passes the two seconds, and within it the forest stops and the
    // city starts.
    StepSeconds(1);
    Enemy("Second", EnemyZone::City);
    StepSeconds(0.95f);
    EXPECT_TRUE(Playing(Track("Forest")));
    EXPECT_TRUE(Audio::InstancesOf(Track("City")).empty()) << "nothing is polled during the wait";
    StepSeconds(0.1f);
    EXPECT_TRUE(StoppedWithFadeAndReleased(Track("Forest")));
    EXPECT_TRUE(Playing(Track("City")));
    EXPECT_TRUE(Playing(Snapshot("City")));
    EXPECT_TRUE(CombatMusic::combatMusicPlaying());
}

// A zone the table lacks plays nothing and is reported once, however often it is fought in; the
// poll carries on and the next fight in a zone with a row plays.
struct MissingRowCase {
    const char* name;
    bool emptyTable;
    const char* message;
};

// The inherited SetUp fills the table with three rows and initializes CombatMusic first. The test
// cuts the table afterwards, so it relies on the rows being looked up when a fight begins.
class CombatMusicMissingRowTest : public CombatMusicTest,
                                  public ::testing::WithParamInterface<MissingRowCase> {};

TEST_P(CombatMusicMissingRowTest, IsReportedOnceAndTheNextFightStillPlays) {
    const MissingRowCase& c = GetParam();
    if (c.emptyTable)
        database->combatMusicSets.clear();
    else
        std::erase_if(database->combatMusicSets, [](const auto& set) { return set.zone == EnemyZone::City; });
    // The 2.2 s at the end of each round outlast the lingering, so the second round is a new fight
    // with a new lookup.
    for (int fight = 0; fight < 2; ++fight) {
        TestEnemy grunt = Enemy("Grunt", EnemyZone::City);
        StepFrames(2);
        // The flag follows the fight, not the sound: it is true here although no instance was ever
        // made.
        EXPECT_TRUE(CombatMusic::combatMusicPlaying());
        Remove(grunt);
        StepSeconds(2.2f);
    }
    EXPECT_TRUE(Audio::instances().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1);

    // A row added while running is picked up by the next fight without a new Initialize, even for
    // a zone already reported as missing.
    database->combatMusicSets.push_back(
        {.zone = EnemyZone::City, .fmodSnapshot = Snapshot("City"), .fmodEvent = Track("City")});
    Enemy("Grunt", EnemyZone::City);
    StepFrames(2);
    EXPECT_TRUE(Playing(Track("City")));
}

// The messages carry the row count: three rows less the city's leave 2, and the cleared table has
// 0.
INSTANTIATE_TEST_SUITE_P(
    Tables, CombatMusicMissingRowTest,
    ::testing::Values(
        MissingRowCase{"NoRowForTheZone", false,
                       "CombatMusicDatabase \"CombatMusicDatabase\" has no row for the zone City (2 rows)"},
        MissingRowCase{"EmptyTable", true,
                       "CombatMusicDatabase \"CombatMusicDatabase\" has no row for the zone City (0 rows)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enemy_test
