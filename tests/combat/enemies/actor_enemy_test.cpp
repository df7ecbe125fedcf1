/*
 * Checks how an enemy picks, keeps, switches and loses its target, what it drops when it dies, and
 * how it leaves the shared registries. The tests place players and enemies on a floor, step frames
 * so the enemies can look for targets, then read both the enemy and the static lists on
 * Actor_Enemy. Event recorders are attached before the action they measure, so their counts start
 * from zero. Loot is followed through a template whose build callback records each copy, which
 * lets a test count drops without searching the scene. Objects expected to vanish are held by
 * engine::Ref, which turns false once they are gone.
 */
#include "combat/enemies/actor_enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "combat/attacks/attack.h"
#include "enemy_world.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/prefab.h"
#include "engine/scenes/scenes.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/stats.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace enemy_test {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

using veyran::testing::EventRecorder;

class EnemyTest : public EnemyWorld {
protected:
    void SetUp() override { Floor(); }

    // A loot template; every copy is recorded.
    engine::Prefab* Coin(const char* name = "Coin") {
        // The callback runs for each copy made and captures the fixture, so the template must not
        // be spawned from after the test has ended.
        return engine::Assets::Create<engine::Prefab>(name, [this](engine::GameObject& root) {
            root.SetTag("Loot");
            drops.emplace_back(&root);
        });
    }
    // Live copies in the order they were made, so the last element is the newest drop. Destroyed
    // copies are skipped.
    std::vector<engine::GameObject*> Drops() {
        std::vector<engine::GameObject*> live;
        for (auto& drop : drops)
            if (drop) live.push_back(drop.Get());
        return live;
    }

    // References rather than plain pointers, because a copy may be destroyed while the list still
    // names it.
    std::vector<engine::Ref<engine::GameObject>> drops;
};

// ---- acquiring -----------------------------------------------------------------------------------

struct RangeCase {
    const char* name;
    float aggroDistance;
    float distance;
    bool acquired;
};

class EnemyRangeTest : public EnemyTest, public ::testing::WithParamInterface<RangeCase> {};

// Player and enemy stand at the same height, so the distance is the z value alone. At 50 against a
// limit of 50 nothing happens; at 49.9 the player is taken in the first frame and the gain event
// fires once.
TEST_P(EnemyRangeTest, APlayerIsAcquiredOnlyStrictlyInsideTheAggroDistance) {
    const RangeCase& c = GetParam();
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, c.distance});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    grunt.enemy->SetAggroDistance(c.aggroDistance);
    EventRecorder gained(grunt.enemy->gainAggroEvent());
    StepFrames(1);
    EXPECT_EQ(grunt.enemy->aggroed(), c.acquired);
    EXPECT_EQ(gained.count(), c.acquired ? 1u : 0u);
    if (c.acquired) {
        EXPECT_EQ(grunt.enemy->aggroTarget(), lead.actor());
        EXPECT_TRUE(Actor_Enemy::enemiesAreAggroed());
        EXPECT_EQ(Actor_Enemy::AggroedOn(lead.actor())->size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, EnemyRangeTest,
                         ::testing::Values(RangeCase{"ExactlyAtFifty", 50, 50, false},
                                           RangeCase{"JustInsideFifty", 50, 49.9f, true},
                                           RangeCase{"ExactlyAtTen", 10, 10, false},
                                           RangeCase{"JustInsideTen", 10, 9.9f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both stand exactly 5 units away, so a later player has to be strictly nearer to replace an
// earlier one.
TEST_F(EnemyTest, OfTwoPlayersAtEqualDistanceTheEarlierInTheListIsTaken) {
    TestPlayer lead = MakePlayer("Lead", {5, 1.1f, 0});
    TestPlayer second = MakePlayer("Second", {-5, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    StepFrames(1);
    EXPECT_EQ(grunt.enemy->aggroTarget(), lead.actor());
    EXPECT_EQ(Actor_Enemy::AggroedOn(second.actor())->size(), 0u);
    EXPECT_TRUE(Actor_Enemy::enemiesArePresent());
}

// The nearer player, at 3 units against 8, comes second in the list, so the order of creation
// cannot explain the choice.
TEST_F(EnemyTest, ANearerSecondPlayerIsTakenFirst) {
    TestPlayer lead = MakePlayer("Lead", {8, 1.1f, 0});
    TestPlayer second = MakePlayer("Second", {-3, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    StepFrames(1);
    EXPECT_EQ(grunt.enemy->aggroTarget(), second.actor());
    EXPECT_EQ(Actor_Enemy::AggroedOn(lead.actor())->size(), 0u);
}

// ---- switching -----------------------------------------------------------------------------------

TEST_F(EnemyTest, WithOnePlayerTheTargetNeverSwitches) {
    TestPlayer lead = MakePlayer("Lead", {3, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    EventRecorder lost(grunt.enemy->loseAggroEvent());
    // Longer than the 20 seconds that the longest switch timer runs, so a switch would have shown
    // by now.
    StepSeconds(25);
    EXPECT_EQ(grunt.enemy->aggroTarget(), lead.actor());
    EXPECT_EQ(lost.count(), 0u);
}

TEST_F(EnemyTest, WithTwoPlayersTheSwitchWaitsForTheTimerAndForTheAttackToEnd) {
    // At 60 seconds this attack outlasts the whole wait below, so it ends only when the test
    // cancels it.
    const engine::Prefab* longSwing =
        engine::Assets::Create<engine::Prefab>("Long", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(60);
        });
    TestPlayer lead = MakePlayer("Lead", {3, 1.1f, 0});
    TestPlayer second = MakePlayer("Second", {-4, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    StepFrames(1);
    ASSERT_EQ(grunt.enemy->aggroTarget(), lead.actor());
    // The timer is rolled between 6 and 20 seconds and has already begun to count down, hence the
    // two frames of slack on the lower bound.
    EXPECT_GE(grunt.enemy->timeUntilSwitchAggro(), 6 - 2 * kFrame);
    EXPECT_LE(grunt.enemy->timeUntilSwitchAggro(), 20.0f);
    StepSeconds(5.9f);
    EXPECT_EQ(grunt.enemy->aggroTarget(), lead.actor());  // no timer is shorter than 6 s

    grunt.attack->StartAttack(longSwing);
    ASSERT_TRUE(grunt.attack->attacking());
    // Together with the 5.9 seconds before it this makes 20.9, past the longest possible timer, so
    // the running attack alone is holding the switch back.
    StepSeconds(15);
    EXPECT_EQ(grunt.enemy->aggroTarget(), lead.actor());  // mid-attack
    // A timer that has run out rests at exactly -1 instead of counting further down, and the
    // switch stays due until the attack ends.
    EXPECT_FLOAT_EQ(grunt.enemy->timeUntilSwitchAggro(), -1.0f);

    grunt.attack->CancelCurrentAttack();
    StepFrames(2);
    // The second player is farther away, 4 units against 3, so a timed switch goes to the other
    // player and not to the nearest. It also rolls a new timer and moves the enemy from one
    // player's list to the other's.
    EXPECT_EQ(grunt.enemy->aggroTarget(), second.actor());
    EXPECT_GE(grunt.enemy->timeUntilSwitchAggro(), 6 - 2 * kFrame);
    EXPECT_EQ(Actor_Enemy::AggroedOn(lead.actor())->size(), 0u);
    EXPECT_EQ(Actor_Enemy::AggroedOn(second.actor())->size(), 1u);

    StepSeconds(21);  // and back again, once the second timer has run
    EXPECT_EQ(grunt.enemy->aggroTarget(), lead.actor());
}

TEST_F(EnemyTest, ASecondPlayersHitTakesTheAggroAtOnceWhateverTheDistance) {
    TestPlayer lead = MakePlayer("Lead", {3, 1.1f, 0});
    TestPlayer second = MakePlayer("Second", {500, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    TestEnemy other = MakeEnemy("Other", {0, 1.1f, 6});
    StepFrames(1);
    // Attached after the first target was taken, so the gain from that frame is not counted.
    EventRecorder lost(grunt.enemy->loseAggroEvent());
    EventRecorder gained(grunt.enemy->gainAggroEvent());

    grunt.health->DamageReceived(HitFrom(other.actor()));  // not a player: nothing changes
    grunt.health->DamageReceived(HitFrom(lead.actor()));   // the current target: nothing changes
    EXPECT_EQ(gained.count(), 0u);

    grunt.health->DamageReceived(HitFrom(second.actor()));
    EXPECT_EQ(grunt.enemy->aggroTarget(), second.actor());
    // The switch reports the player given up through the lose event and the new one through the
    // gain event, all within the damage call, with no frame stepped.
    ASSERT_EQ(lost.count(), 1u);
    EXPECT_EQ(lost.last(), lead.actor());
    EXPECT_EQ(gained.last(), second.actor());
}

// ---- losing --------------------------------------------------------------------------------------

TEST_F(EnemyTest, AGameplayStoppingConversationEndsTheAggroAndTheOtherPlayerIsTaken) {
    TestPlayer lead = MakePlayer("Lead", {3, 1.1f, 0});
    TestPlayer second = MakePlayer("Second", {-6, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    StepFrames(1);
    EventRecorder lost(grunt.enemy->loseAggroEvent());

    veyran::testing::StartConversation(
        *lead.conversation, Conversation::ConversationType::MissionQuip);  // a quip: fighting goes on
    StepFrames(1);
    EXPECT_EQ(grunt.enemy->aggroTarget(), lead.actor());

    // A conversation of the default kind stops gameplay, unlike the quip above. The loss takes one
    // frame and the new target the next, so the enemy has no target in between. The lead is
    // nearer, at 3 units against 6, but is passed over while talking.
    veyran::testing::StartConversation(*lead.conversation);
    StepFrames(1);
    EXPECT_EQ(lost.count(), 1u);
    EXPECT_FALSE(grunt.enemy->aggroed());
    StepFrames(1);
    EXPECT_EQ(grunt.enemy->aggroTarget(), second.actor());
    EXPECT_EQ(Actor_Enemy::AggroedOn(lead.actor())->size(), 0u);
}

TEST_F(EnemyTest, DistanceNeverEndsTheAggroButTheTargetsDeathDoes) {
    TestPlayer lead = MakePlayer("Lead", {3, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    StepFrames(1);
    // Distance matters for taking a target, not for keeping one: the player is now 300 units off
    // and still the target.
    lead.MoveTo({0, 1.1f, 300});
    StepFrames(5);
    EXPECT_EQ(grunt.enemy->aggroTarget(), lead.actor());
    veyran::testing::Kill(*lead.health);
    StepFrames(1);
    EXPECT_FALSE(grunt.enemy->aggroed());
    // Back at the starting distance, so being too far away cannot be why the dead player is
    // ignored.
    lead.MoveTo({3, 1.1f, 0});
    StepFrames(3);
    EXPECT_FALSE(grunt.enemy->aggroed());  // a dead player is not taken again
}

// ---- death and loot ------------------------------------------------------------------------------

TEST_F(EnemyTest, ADyingEnemyRaisesTheKilledEventThenDropsLootAndNeverFightsAgain) {
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    // A row reads as weight, template, number of copies and whether they are coins. A lone row
    // with weight 1 is certain to be picked.
    grunt.enemy->lootProbabilities().push_back({1, Coin(), 3, false});
    EventRecorder killed(Actor_Enemy::enemyKilledEvent());
    StepFrames(1);
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 70});  // out of range while the enemy lives
    grunt.health->DamageReceived(HitFrom(lead.actor(), 1000));
    ASSERT_TRUE(grunt.health->dead());
    // Event and loot are checked before another frame runs, so both come out of the damage call
    // itself. The event carries the amount of the killing hit.
    ASSERT_EQ(killed.count(), 1u);
    EXPECT_FLOAT_EQ(killed.last().amount, 1000.0f);
    EXPECT_EQ(Drops().size(), 3u);

    // Well within the range at which a living enemy takes a target, so staying idle here has to
    // come from being dead.
    lead.MoveTo({2, 1.1f, 0});  // walks up to the body
    StepFrames(5);
    EXPECT_FALSE(grunt.enemy->aggroed());
}

TEST_F(EnemyTest, LootCopiesAreDetachedSpreadAroundAndMovedIntoTheSpawningScene) {
    // The scene has to be in the catalogue before it can be loaded by name. Loading it additively
    // keeps the test's own scene, where the enemy lives, so a copy found in the other scene must
    // have been moved there.
    runtime->scenes().AddToCatalog("Game", [](engine::Scene&) {});
    engine::Scene* game = engine::Scenes::LoadSceneImmediate("Game", engine::LoadSceneMode::Additive);
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    grunt.enemy->AssignSceneSpawnedIn("Game");
    grunt.enemy->lootProbabilities().push_back({1, Coin(), 4, false});
    StepFrames(1);
    grunt.enemy->GiveLoot();
    const std::vector<engine::GameObject*> copies = Drops();
    ASSERT_EQ(copies.size(), 4u);
    std::vector<float> yaws;
    for (engine::GameObject* copy : copies) {
        EXPECT_EQ(copy->transform().parent(), nullptr);
        EXPECT_EQ(copy->scene(), game);
        // The copies all start at the enemy's own position; what spreads them is the way they
        // face.
        EXPECT_NEAR(glm::length(copy->transform().position() - grunt.position()), 0, 1e-4f);
        yaws.push_back(engine::math::YawOf(copy->transform().forward()));
    }
    // Four copies share 360 degrees, 90 each. Two neighbours with jitter of -5 and 4 differ from
    // that by 9 at most, and half a degree is left for rounding. DeltaAngle handles the wrap, so
    // 350 and 80 count as 90 apart.
    for (size_t i = 1; i < yaws.size(); ++i) {
        const float step = std::fabs(engine::math::DeltaAngle(yaws[i - 1], yaws[i]));
        EXPECT_GE(step, 90 - 9.5f);  // a quarter turn apart, give or take the jitter of -5..4 each
        EXPECT_LE(step, 90 + 9.5f);
    }
}

// One row of the table: count is what the loot row asks for, drops what should appear after luck
// is applied.
struct LootCase {
    const char* name;
    int count;
    bool isCoins;
    int luck;
    size_t drops;
};

class EnemyLootCountTest : public EnemyTest, public ::testing::WithParamInterface<LootCase> {};

// Coins drop count plus luck: 0 and 3 give 3, 2 and 1 give 3, and 0 and 0 give nothing. Items
// asking for 2 stay at 2 even with luck 3.
TEST_P(EnemyLootCountTest, CoinsAddTheLuckStatToTheCount) {
    const LootCase& c = GetParam();
    Stats::SetStatValue(StatType::Luck, c.luck);
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    grunt.enemy->lootProbabilities().push_back({1, Coin(), c.count, c.isCoins});
    StepFrames(1);
    grunt.enemy->GiveLoot();
    EXPECT_EQ(Drops().size(), c.drops);
}

INSTANTIATE_TEST_SUITE_P(Counts, EnemyLootCountTest,
                         ::testing::Values(LootCase{"CoinsWithLuckThree", 0, true, 3, 3},
                                           LootCase{"CoinsWithNoLuck", 0, true, 0, 0},
                                           LootCase{"TwoCoinsWithLuckOne", 2, true, 1, 3},
                                           LootCase{"ItemsIgnoreLuck", 2, false, 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Weights 1 and 3 add up to 4, so the rows become 0.25 and 0.75. The scaled values replace the
// originals in the enemy's own table.
TEST_F(EnemyTest, TheRollPicksARowByTheNormalisedWeightsUnderASeed) {
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    auto& table = grunt.enemy->lootProbabilities();
    table.push_back({1, Coin("Common"), 1, false});
    table.push_back({3, Coin("Rare"), 1, false});
    StepFrames(1);
    // Seeded after the frame has run, so random numbers drawn while stepping cannot shift the
    // sequence.
    engine::Random::Seed(7);
    std::vector<std::string> first;
    for (int i = 0; i < 40; ++i) {
        grunt.enemy->GiveLoot();
        // Each call drops a single copy here, so the newest live drop is the one just rolled.
        first.push_back(Drops().back()->name());
    }
    EXPECT_FLOAT_EQ(table[0].probability, 0.25f);  // scaled in place
    EXPECT_FLOAT_EQ(table[1].probability, 0.75f);
    const auto rare = std::count_if(first.begin(), first.end(),
                                    [](const std::string& n) { return n.find("Rare") != std::string::npos; });
    // Three quarters of 40 rolls is 30. The bounds are wide around that, but still rule out an
    // even split and a table that always gives the same row.
    EXPECT_GT(rare, 20);
    EXPECT_LT(rare, 40);

    engine::Random::Seed(7);  // the same seed rolls the same rows
    // Empties the record but leaves the earlier copies in the world. The table was already scaled
    // and adds up to 1, so scaling it again changes nothing and the same seed picks the same rows.
    drops.clear();
    for (int i = 0; i < 40; ++i) {
        grunt.enemy->GiveLoot();
        EXPECT_EQ(Drops().back()->name(), first[i]);
    }
}

// Dividing by a sum of zero would turn each weight into NaN, and NaN never equals zero, so the
// comparison below would catch it. Repeating the drop five times shows that the first row is a
// fixed fallback and not a lucky roll.
TEST_F(EnemyTest, ATableWhoseWeightsSumToZeroIsLeftAsItIsAndDropsTheFirstRow) {
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    auto& table = grunt.enemy->lootProbabilities();
    table.push_back({0, Coin("First"), 1, false});
    table.push_back({0, Coin("Second"), 1, false});
    StepFrames(1);
    for (int i = 0; i < 5; ++i) grunt.enemy->GiveLoot();
    for (const auto& row : table) EXPECT_EQ(row.probability, 0.0f);  // no NaN written into the table
    const std::vector<engine::GameObject*> copies = Drops();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(copies.empty());
    for (engine::GameObject* copy : copies) EXPECT_NE(copy->name().find("First"), std::string::npos);
}

TEST_F(EnemyTest, ARowWithoutATemplateIsReportedAndDropsNothing) {
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    grunt.enemy->lootProbabilities().push_back({1, nullptr, 2, false});
    StepFrames(1);
    grunt.enemy->GiveLoot();
    // The row asks for two copies but is reported once, not once per copy.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no template"), 1);
}

// ---- removal -------------------------------------------------------------------------------------

TEST_F(EnemyTest, FallingOutOfTheWorldOrTouchingAKillVolumeRemovesItWithoutLootOrKilledEvent) {
    EventRecorder killed(Actor_Enemy::enemyKilledEvent());
    TestEnemy faller = MakeEnemy("Faller", {50, 10, 0});  // beyond the floor
    // Sets how far it may fall before it is removed. It starts past the edge of the floor, so
    // nothing stops it.
    faller.enemy->SetDeathHeightOffset(20);
    faller.enemy->lootProbabilities().push_back({1, Coin(), 1, false});
    TestEnemy wader = MakeEnemy("Wader", {5, 1.1f, 0});
    wader.enemy->lootProbabilities().push_back({1, Coin(), 1, false});
    StepFrames(1);
    EXPECT_EQ(Actor_Enemy::allEnemies().size(), 2u);
    // Taken while both still exist, because the plain pointers in the handles cannot tell whether
    // their object has been destroyed.
    const engine::Ref<engine::GameObject> fallerObject = faller.body.object, waderObject = wader.body.object;

    engine::BoxCollider* zone = Box("KillZone", {5, 1, 0}, {2, 2, 2});
    // Layer and trigger flag are both set before the next step, so the wader meets the box as a
    // kill volume and not as a solid block.
    zone->gameObject().SetLayer(Layer("EnemyKillZone"));
    zone->SetIsTrigger(true);
    StepFrames(2);
    EXPECT_FALSE(waderObject);
    EXPECT_EQ(Actor_Enemy::allEnemies().size(), 1u);

    // Under a gravity of 9.81 a free fall of 20 units takes about 2 seconds, so 3 leave a margin.
    StepSeconds(3);  // 20 units down
    EXPECT_FALSE(fallerObject);
    EXPECT_TRUE(Actor_Enemy::allEnemies().empty());
    EXPECT_FALSE(Actor_Enemy::enemiesArePresent());
    // Each of them carried a row that is certain to drop, so an empty result shows that this kind
    // of removal does not go through the death path.
    EXPECT_EQ(killed.count(), 0u);
    EXPECT_TRUE(Drops().empty());
}

TEST_F(EnemyTest, AWorldSceneChangeRemovesEveryEnemy) {
    auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    // The event exists before either enemy is made, so both can find it from their first moment.
    globals->changeSceneEvent = engine::Assets::Create<GameEventData>("ChangeScene");
    TestEnemy a = MakeEnemy("A", {0, 1.1f, 0});
    TestEnemy b = MakeEnemy("B", {4, 1.1f, 0});
    StepFrames(1);
    const engine::Ref<engine::GameObject> first = a.body.object, second = b.body.object;
    GameEventManager::Invoke(globals->changeSceneEvent.Get(), GameEventInfo());
    StepFrames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(Actor_Enemy::allEnemies().empty());
}

TEST_F(EnemyTest, AnEnemyLeavesEveryRegistryWhenRemovedAndQuittingClearsTheTable) {
    TestPlayer lead = MakePlayer("Lead", {3, 1.1f, 0});
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    TestEnemy other = MakeEnemy("Other", {0, 1.1f, 3});
    StepFrames(1);
    EventRecorder lost(grunt.enemy->loseAggroEvent());
    ASSERT_EQ(Actor_Enemy::AggroedOn(lead.actor())->size(), 2u);
    // Removal takes the enemy out of the full list and out of the list for its target, and the
    // other enemy's entries stay. It does not count as losing the target, so the lose event stays
    // silent.
    engine::Destroy(grunt.body.object);
    StepFrames(1);
    EXPECT_EQ(Actor_Enemy::AggroedOn(lead.actor())->size(), 1u);
    EXPECT_EQ(Actor_Enemy::allEnemies().size(), 1u);
    EXPECT_EQ(Actor_Enemy::allEnemies().front().Get(), other.enemy);
    EXPECT_EQ(lost.count(), 0u);

    // Takes effect at once, without a step, and although the remaining enemy is alive and had a
    // target.
    Actor_Enemy::QuitReceived();
    EXPECT_TRUE(Actor_Enemy::aggroedEnemies().empty());
    EXPECT_FALSE(Actor_Enemy::enemiesAreAggroed());
}

TEST_F(EnemyTest, AnEnemyWithoutHealthStillAcquiresButNeverSwitchesWithoutAnAttackRunner) {
    TestPlayer lead = MakePlayer("Lead", {3, 1.1f, 0});
    TestPlayer second = MakePlayer("Second", {-4, 1.1f, 0});
    // The two false arguments leave out health and the attack runner. Both players stand where
    // they do in the timer test above, where an enemy with a runner does switch.
    TestEnemy bare = MakeEnemy("Bare", {0, 1.1f, 0}, {}, false, false);
    // Past the longest timer of 20 seconds, so a switch would have happened if one were possible.
    StepSeconds(25);
    EXPECT_EQ(bare.enemy->aggroTarget(), lead.actor());
    EXPECT_EQ(Actor_Enemy::AggroedOn(second.actor())->size(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace enemy_test

namespace enemy_test {
namespace {

// Its body is switched off at once, so it lies still without pushing its controller.
TEST_F(EnemyTest, AnEnemyRemovedAfterDeathLiesStillUntilItGoes) {
    TestEnemy grunt = MakeEnemy("Grunt", {0, 1.1f, 0});
    // The body goes 1.5 seconds after death, so the checks at 1 and 2 seconds fall on either side
    // of its removal.
    grunt.health->SetDestroyOnDie(true, 1.5f);
    StepFrames(1);
    // Too far away to be taken as a target, so the enemy is idle when the killing hit arrives.
    TestPlayer lead = MakePlayer("Lead", {0, 1.1f, 70});
    grunt.health->DamageReceived(HitFrom(lead.actor(), 1000));
    StepSeconds(1);
    // The body has been lying there for a second by now, so an update still driving its disabled
    // parts would have had time to log an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    engine::Ref<engine::GameObject> body(grunt.body.object);
    EXPECT_TRUE(body);
    StepSeconds(1);
    EXPECT_FALSE(body);
}

}  // namespace
}  // namespace enemy_test
