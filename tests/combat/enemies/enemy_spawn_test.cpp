/*
 * Checks the way from the enemy database through single spawn points to groups and the volumes
 * that start them. Templates are prefabs whose callback records each copy by name, so a test can
 * tell which template was chosen, how many copies were ever made and which still live. Points ask
 * the database for a template by kind and zone, and groups run their points one after another and
 * change state as enemies appear and vanish. Time moves only when a test steps it, so the order of
 * setting fields, stepping and spawning matters throughout.
 */
#include "combat/enemies/enemy_spawn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemies/enemy_database.h"
#include "combat/enemies/enemy_spawn_group.h"
#include "combat/enemies/trigger_object_spawn_group.h"
#include "enemy_world.h"
#include "engine/core/random.h"
#include "engine/scene/prefab.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/economy/stats.h"
#include "story/activities/peaceful_mode.h"
#include "support/printers.h"

namespace enemy_test {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using State = EnemySpawnGroup::SpawnGroupState;

class EnemySpawnTest : public EnemyWorld {
protected:
    void SetUp() override {
        Floor();
        database = engine::Assets::Create<EnemyDatabase>("EnemyDatabase");
        grunt = Template("Grunt");
        eliteGrunt = Template("EliteGrunt");
        // This is the only entry the database starts with. A point of any other kind or zone finds
        // no template unless the test adds one.
        database->enemySets.push_back({EnemyType::Simple1, {{EnemyZone::City, grunt, eliteGrunt}}});
    }

    // The smallest enemy: an actor with only its Actor_Enemy. Every copy is recorded.
    engine::Prefab* Template(const std::string& name) {
        // The name is captured by value because the callback runs at each later spawn, long after
        // this call has returned.
        return engine::Assets::Create<engine::Prefab>(name, [this, name](engine::GameObject& root) {
            Actor* actor = root.AddComponent<Actor>();
            Actor_Enemy* enemy = root.AddComponent<Actor_Enemy>();
            actor->SetActorBehaviours({enemy});
            made.push_back({name, &root});
        });
    }

    EnemySpawn* Point(engine::GameObject* group, const engine::Vector3& at,
                      EnemyType type = EnemyType::Simple1, EnemyZone zone = EnemyZone::City) {
        engine::GameObject* object = engine::GameObject::Create("Point" + std::to_string(points++));
        object->transform().SetPosition(at);
        if (group) object->transform().SetParent(&group->transform(), true);
        EnemySpawn* point = object->AddComponent<EnemySpawn>();
        point->type = type;
        point->zone = zone;
        return point;
    }

    // A group of `count` points in a row along +x from the origin.
    EnemySpawnGroup* Group(int count, int maxEnemies = 100, float despawnDistance = -1) {
        // With the default despawn distance of -1 a group keeps its enemies even though most tests
        // here have no player; a positive distance would despawn them, as a later test shows.
        engine::GameObject* object = engine::GameObject::Create("Group" + std::to_string(groups++));
        EnemySpawnGroup* group = object->AddComponent<EnemySpawnGroup>();
        group->_maxEnemies = maxEnemies;
        group->_despawnDistance = despawnDistance;
        // The points stand 2 apart, so three of them are at x = 0, 2 and 4.
        for (int i = 0; i < count; ++i) Point(object, {2.0f * static_cast<float>(i), 1.1f, 0});
        return group;
    }

    // A trigger on a fresh event, and a counter of its sends.
    GameEventTrigger Counted(int& sends) {
        GameEventTrigger trigger(engine::Assets::Create<GameEventData>("Sent" + std::to_string(events++)));
        // The listener holds a reference to the caller's counter, so that variable must live for
        // as long as the event can be sent.
        GameEventManager::AddListener(trigger.gameEventData.Get(),
                                      [&sends](const GameEventInfo&) { ++sends; });
        return trigger;
    }

    // Returns the survivors in the order they were spawned, so index 0 is the oldest one still
    // alive.
    std::vector<engine::GameObject*> Alive() const {
        std::vector<engine::GameObject*> live;
        for (const auto& m : made)
            if (m.object) live.push_back(m.object.Get());
        return live;
    }
    void KillAll() {
        // The loop runs over a separate list from Alive, so destroying enemies cannot disturb what
        // is being walked.
        for (engine::GameObject* o : Alive()) engine::Destroy(o);
    }

    struct Made {
        std::string templateName;
        engine::Ref<engine::GameObject> object;
    };
    std::vector<Made> made;
    EnemyDatabase* database = nullptr;
    engine::Prefab* grunt = nullptr;
    engine::Prefab* eliteGrunt = nullptr;
    int points = 0, groups = 0, events = 0;
};

// ---- the database and one point ------------------------------------------------------------------

TEST_F(EnemySpawnTest, TheDatabaseTakesTheFirstSetOfAKindAndItsFirstEntryForTheZone) {
    // The same template goes behind the existing City entry, into a kind of its own and into a
    // second Simple1 set. Getting grunt, later or null back therefore tells where the search
    // stopped.
    engine::Prefab* later = Template("Later");
    database->enemySets[0].zones.push_back({EnemyZone::City, later, later});
    database->enemySets.push_back({EnemyType::Shield, {{EnemyZone::Forest, later, later}}});
    database->enemySets.push_back({EnemyType::Simple1, {{EnemyZone::Void, later, later}}});

    EXPECT_EQ(database->GetEnemyPrefab(EnemyZone::City, EnemyType::Simple1), grunt);
    EXPECT_EQ(database->GetEliteEnemyPrefab(EnemyZone::City, EnemyType::Simple1), eliteGrunt);
    EXPECT_EQ(database->GetEnemyPrefab(EnemyZone::Forest, EnemyType::Shield), later);
    // The second Simple1 set is never reached, and a kind with no set gives none.
    EXPECT_EQ(database->GetEnemyPrefab(EnemyZone::Void, EnemyType::Simple1), nullptr);
    EXPECT_EQ(database->GetEliteEnemyPrefab(EnemyZone::City, EnemyType::Flyer), nullptr);
}

TEST_F(EnemySpawnTest, APointSpawnsAtItsPlaceRecordsItsSceneAndZoneAndDespawns) {
    EnemySpawn* point = Point(nullptr, {3, 1.1f, -2});
    // A turn of 90 degrees makes the point's facing differ from the default, so the check on the
    // enemy's yaw fails if the rotation is not passed on.
    point->transform().SetRotation(engine::math::YawRotation(90));
    point->Spawn();

    ASSERT_EQ(Alive().size(), 1u);
    engine::GameObject* enemy = Alive()[0];
    EXPECT_EQ(made[0].templateName, "Grunt");  // level 0: never elite
    EXPECT_TRUE(point->enemySpawned);
    EXPECT_EQ(point->enemyInstance.Get(), enemy);
    EXPECT_NEAR(glm::distance(enemy->transform().position(), engine::Vector3(3, 1.1f, -2)), 0, 1e-5);
    EXPECT_NEAR(engine::math::YawOf(enemy->transform().forward()), 90, 1e-3);
    Actor_Enemy* actorEnemy = enemy->GetComponent<Actor_Enemy>();
    EXPECT_EQ(actorEnemy->enemyZone, EnemyZone::City);
    // The scene is asserted first because the next line dereferences it to compare names.
    ASSERT_NE(point->gameObject().scene(), nullptr);
    EXPECT_EQ(actorEnemy->sceneSpawnedIn(), point->gameObject().scene()->name());
    StepFrames(1);
    EXPECT_EQ(Actor_Enemy::allEnemies().size(), 1u);  // the copy woke as a working enemy
    for (const auto& e : log.entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;

    // Despawning has to reset the flag as well as the reference, since the flag can be set without
    // any enemy, as the test for a missing template shows.
    point->Despawn();
    StepFrames(1);
    EXPECT_TRUE(Alive().empty());
    EXPECT_FALSE(point->enemySpawned);
    EXPECT_FALSE(point->enemyInstance);
}

TEST_F(EnemySpawnTest, ADestroyedPointTakesItsEnemyWithIt) {
    EnemySpawn* point = Point(nullptr, {0, 1.1f, 0});
    point->Spawn();
    // Only the point is destroyed here. The enemy was never parented by the test, so its end has
    // to come from the point's own teardown.
    engine::Destroy(&point->gameObject());
    StepFrames(2);
    EXPECT_TRUE(Alive().empty());
}

TEST_F(EnemySpawnTest, AKindOrZoneMissingFromTheDatabaseSpawnsNothingAndIsLogged) {
    EnemySpawn* point = Point(nullptr, {0, 1.1f, 0}, EnemyType::Simple1, EnemyZone::Mountain);
    point->Spawn();
    EXPECT_TRUE(Alive().empty());
    // The flag is set although nothing was made: a failed attempt still counts as the point's
    // turn.
    EXPECT_TRUE(point->enemySpawned);
    // The message prints raw enum values, here 0 for Simple1 and 2 for Mountain.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no normal template of kind 0 in zone 2"));
}

struct EliteCase {
    const char* name;
    // The character level is the sum of these three stats, so 10, 5 and 5 make level 20.
    int power, luck, health;
    float chance;
};
using veyran::testing::PrintTo;

class EliteChance : public EnemySpawnTest, public ::testing::WithParamInterface<EliteCase> {};

// The chance is compared with the very draw the point makes.
TEST_P(EliteChance, GrowsWithTheCharacterLevelAndIsCapped) {
    const EliteCase& c = GetParam();
    Stats::SetStatValue(StatType::Power, c.power);
    Stats::SetStatValue(StatType::Luck, c.luck);
    Stats::SetStatValue(StatType::Health, c.health);
    EnemySpawn* point = Point(nullptr, {0, 1.1f, 0});
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Seed(seed);
        const float r = engine::Random::Value();
        // Starts the sequence over so that EliteEnemy draws the same value that was just read into
        // r.
        engine::Random::Seed(seed);
        // The comparison is strict, so a chance of 0 can never make an elite, not even on a draw
        // of 0.
        ASSERT_EQ(point->EliteEnemy(), r < c.chance) << "seed " << seed << " draw " << r;
    }
}
// The chances lie on a line that gains 0.0225 per level: level 5 gives 0.0125, level 20 adds 15 x
// 0.0225 for 0.35, and level 30 gives 0.575. Level 4 would come to -0.01 and counts as 0; level 60
// would come to 1.25 and is held at 0.666.
INSTANTIATE_TEST_SUITE_P(Levels, EliteChance,
                         ::testing::Values(EliteCase{"level4", 4, 0, 0, 0},
                                           EliteCase{"level5", 5, 0, 0, 0.0125f},
                                           EliteCase{"level20", 10, 5, 5, 0.35f},
                                           EliteCase{"level30", 10, 10, 10, 0.575f},
                                           EliteCase{"level60", 20, 20, 20, 0.666f}),
                         veyran::testing::CaseName());

TEST_F(EnemySpawnTest, AHordePointIsEliteExactlyWhenMarked) {
    engine::GameObject* object = engine::GameObject::Create("HordePoint");
    auto* point = object->AddComponent<EnemySpawn_Horde>();
    point->zone = EnemyZone::City;
    // The stats add up to level 60, where an ordinary point is elite about two times in three. A
    // horde point must ignore that and follow its mark alone.
    Stats::SetStatValue(StatType::Power, 20);
    Stats::SetStatValue(StatType::Luck, 20);
    Stats::SetStatValue(StatType::Health, 20);
    point->Spawn();
    point->SetElite(true);
    // The mark is set while the first enemy is still out, so it can only show on the next one; the
    // point is emptied before it spawns again.
    point->Despawn();
    point->Spawn();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].templateName, "Grunt");
    EXPECT_EQ(made[1].templateName, "EliteGrunt");
}

// ---- groups --------------------------------------------------------------------------------------

TEST_F(EnemySpawnTest, AGroupSpawnsItsPointsInTurnAndIsDefeatedOnceWhenTheyAreGone) {
    EnemySpawnGroup* group = Group(3);
    int spawnSends = 0, completeSends = 0, raised = 0;
    group->_triggersOnSpawn.push_back(Counted(spawnSends));
    group->_triggersOnComplete.push_back(Counted(completeSends));
    group->spawnEvent.AddListener([&raised] { ++raised; });
    // One frame lets the group start up with its points before it is told to spawn.
    StepFrames(1);

    group->Spawn();
    EXPECT_EQ(group->spawnGroupState, State::Spawning);
    EXPECT_EQ(Alive().size(), 1u);  // the first point at once, the rest 0.2 s apart
    EXPECT_EQ(spawnSends, 1);
    EXPECT_EQ(raised, 1);
    group->Spawn();  // a second call while spawning starts nothing
    EXPECT_EQ(raised, 1);
    // The points take their turns at about 0, 0.2 and 0.4 s, so all three enemies are out at 0.5
    // s. The pause after the last one ends near 0.6 s, and the next step to 0.7 s is past it.
    StepSeconds(0.5f);
    EXPECT_EQ(Alive().size(), 3u);
    EXPECT_EQ(group->spawnGroupState, State::Spawning);  // the last point's pause still runs
    StepSeconds(0.2f);
    EXPECT_EQ(group->spawnGroupState, State::Spawned);
    EXPECT_EQ(group->enemiesAlive(), 3);

    engine::Destroy(Alive()[0]);
    StepFrames(2);
    EXPECT_EQ(group->enemiesAlive(), 2);
    // Losing one enemy of three must not complete the group; that happens only when none are left.
    EXPECT_EQ(completeSends, 0);
    KillAll();
    StepFrames(2);
    EXPECT_EQ(group->spawnGroupState, State::Defeated);
    EXPECT_EQ(completeSends, 1);

    group->Spawn();  // a defeated group fights no more
    StepSeconds(1);
    EXPECT_TRUE(Alive().empty());
    EXPECT_EQ(completeSends, 1);
    EXPECT_EQ(raised, 1);
}

TEST_F(EnemySpawnTest, AGroupKeepsNoMoreThanItsMaximumAlive) {
    EnemySpawnGroup* group = Group(5, 2);
    StepFrames(1);
    group->Spawn();
    StepSeconds(2);
    EXPECT_EQ(Alive().size(), 2u);
    // Three of the five points are still waiting for room, so the group cannot count as fully
    // spawned.
    EXPECT_EQ(group->spawnGroupState, State::Spawning);

    engine::Destroy(Alive()[0]);
    StepSeconds(1);
    EXPECT_EQ(Alive().size(), 2u);
    EXPECT_EQ(made.size(), 3u);  // the third only after one of the first two was gone
}

TEST_F(EnemySpawnTest, PeacefulModeKeepsPointsAndGroupsFromSpawning) {
    PeacefulMode::Enable();
    EnemySpawnGroup* group = Group(2);
    StepFrames(1);
    group->Spawn();
    StepSeconds(1);
    // Asks a point directly, past its group, to show that the point refuses by itself in peaceful
    // mode.
    group->enemySpawns()[0]->Spawn();
    EXPECT_TRUE(made.empty());
    // The refused call must leave the state untouched, or the same group could not be spawned once
    // the mode is off.
    EXPECT_EQ(group->spawnGroupState, State::ReadyToSpawn);

    PeacefulMode::Disable();
    group->Spawn();
    StepSeconds(1);
    EXPECT_EQ(Alive().size(), 2u);
}

TEST_F(EnemySpawnTest, WalkingAwayDespawnsTheGroupAndComingBackSpawnsItAnew) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 5});
    EnemySpawnGroup* group = Group(3, 100, 20);
    StepFrames(1);
    group->Spawn();
    StepSeconds(1);
    // One enemy is killed first so that the return can show a full new spawn of three and not just
    // the two that were left.
    engine::Destroy(Alive()[0]);
    StepFrames(2);
    ASSERT_EQ(Alive().size(), 2u);

    lead.MoveTo({0, 50, 20});  // height does not count: 20 on the ground plane is not nearer than 20
    StepFrames(2);
    EXPECT_TRUE(Alive().empty());
    // The enemies vanished through distance, not through a fight, so the group is ready again and
    // not defeated.
    EXPECT_EQ(group->spawnGroupState, State::ReadyToSpawn);
    EXPECT_EQ(group->enemiesAlive(), 0);

    lead.MoveTo({0, 1.1f, 5});
    StepFrames(1);
    group->Spawn();
    StepSeconds(1);
    EXPECT_EQ(Alive().size(), 3u);  // the killed one too
    EXPECT_EQ(group->spawnGroupState, State::Spawned);
}

TEST_F(EnemySpawnTest, AGroupWithNoPlayerAndADespawnDistanceDespawnsAtOnce) {
    EnemySpawnGroup* group = Group(2, 100, 10);
    StepFrames(1);
    group->Spawn();
    StepFrames(2);
    // Having no player counts as being too far away. The group is caught in the middle of its
    // spawn run and still goes back to the ready state.
    EXPECT_EQ(group->spawnGroupState, State::ReadyToSpawn);
    EXPECT_TRUE(Alive().empty());
}

TEST_F(EnemySpawnTest, AGroupWhoseTemplatesAreMissingLogsAndIsStillDefeated) {
    engine::GameObject* object = engine::GameObject::Create("Camp");
    EnemySpawnGroup* group = object->AddComponent<EnemySpawnGroup>();
    // No set exists for Warper, so this point can never produce an enemy.
    Point(object, {0, 1.1f, 0}, EnemyType::Warper);
    int completeSends = 0;
    group->_triggersOnComplete.push_back(Counted(completeSends));
    // The flag is set before the first frame, so the group starts on its own and the test never
    // calls Spawn.
    group->_spawnOnStart = true;
    StepSeconds(1);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no normal template"));
    // A group with nothing left alive after its run is defeated, so missing templates cannot leave
    // it open for ever.
    EXPECT_EQ(group->spawnGroupState, State::Defeated);
    EXPECT_EQ(completeSends, 1);
}

TEST_F(EnemySpawnTest, TheCampTutorialRunsOnlyForTheFirstGroupOfASavedGame) {
    int tutorialSends = 0;
    EnemySpawnGroup* first = Group(1);
    EnemySpawnGroup* second = Group(1);
    // Both groups feed the same counter, so a tutorial sent by either one would raise it.
    first->_tutorialTriggers.push_back(Counted(tutorialSends));
    second->_tutorialTriggers.push_back(Counted(tutorialSends));
    StepFrames(1);
    first->Spawn();
    EXPECT_EQ(tutorialSends, 1);
    // The custom value remembers that the tutorial has run, which is what keeps the second group,
    // a different object, from sending it again.
    EXPECT_EQ(CustomValues::GetCustomValue("Tutorial.EnemyCamps"), 1);
    second->Spawn();
    first->Spawn();
    EXPECT_EQ(tutorialSends, 1);
}

TEST_F(EnemySpawnTest, AVolumeStartsItsGroupAndOneWithoutAGroupIsLogged) {
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 5});
    EnemySpawnGroup* group = Group(1);
    auto* volume = engine::GameObject::Create("Gate")->AddComponent<TriggerObjectSpawnGroup>();
    auto* empty = engine::GameObject::Create("EmptyGate")->AddComponent<TriggerObjectSpawnGroup>();
    volume->_spawner = group;
    StepFrames(1);
    // The volume is triggered by a direct call, so the player does not have to walk into it.
    volume->Trigger(lead.actor());
    EXPECT_EQ(group->spawnGroupState, State::Spawning);
    empty->Trigger(lead.actor());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no spawn group"));
}

}  // namespace
}  // namespace enemy_test
