/*
 * Checks a staged boss: its state machine in idle and fight stages, timed moves to a point, when
 * hits count, hovering, the gate on attacking and the animator parameter of a swing. The fixture
 * places a hero and the boss and steps two frames before a test begins. Tests then set a stage or
 * order a move, step frames, and compare the states seen, the position or the log. Idle stages
 * ignore hits and offer no attack, so a test that needs damage or a chosen swing must first enter
 * a fight stage.
 */
#include "combat/bosses/actor_enemy_ai_morvane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boss_world.h"
#include "combat/attacks/attack_action_range.h"
#include "combat/attacks/attack_custom_animation.h"
#include "combat/damage/death.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/random.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation_animator_override.h"
#include "story/conversations/character_data.h"
#include "story/conversations/con_act_speak.h"
#include "support/event_recorder.h"
#include "ui/menus/pause_receiver.h"

namespace boss_test {
namespace {

using engine::LogLevel;
using veyran::testing::EventRecorder;

class MorvaneTest : public BossWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        // Fixed so that the random choices repeat; the test that expects each transition to turn
        // up depends on it.
        engine::Random::Seed(7);
        Floor();
        hero = MakePlayer("Jory", {0, kHalfHeight + 0.1f, 8});
        boss = MakeBoss("Morvane", {0, kHalfHeight + 0.1f, 0});
        StepFrames(2);
    }

    DamageInfo Hit(float amount) { return HitFrom(hero.actor(), amount); }

    enemy_test::TestPlayer hero;
    TestBoss boss;
};

// ---- the state machine ---------------------------------------------------------------------------

TEST_F(MorvaneTest, HeStartsTravellingAndOnlyStandsAndFacesInEveryIdleStage) {
    EXPECT_EQ(boss.ai->stage(), Stage::Stage1_Traversal);
    for (Stage idle : {Stage::Stage1_Traversal, Stage::Stage2_InShield, Stage::Stage3_Stairs}) {
        SCOPED_TRACE(Actor_EnemyAI_Morvane::StageName(idle));
        boss.ai->SetStage(idle);
        const Vector3 before = boss.position();
        const std::vector<std::string> seen = StatesOver(*boss.ai, 250);
        EXPECT_EQ(seen, std::vector<std::string>{"State_Chilling"});
        EXPECT_LT(glm::length(boss.position() - before), 0.01f);
        EXPECT_FALSE(boss.attack->attacking());
    }
}

// Every state of a fight stage is entered and left, and only along the machine's edges.
TEST_F(MorvaneTest, InAFightStageHeStandsThenRunsToAFightPositionOrAttacksAndStandsAgain) {
    boss.ai->SetCombatZonePoints(Points({{4, kHalfHeight, 0}, {-4, kHalfHeight, 0}, {0, kHalfHeight, -4}}));
    boss.ai->SetStage(Stage::Stage1_Fight);
    const std::vector<std::string> seen = StatesOver(*boss.ai, 3000);
    const std::set<std::pair<std::string, std::string>> edges{
        {"State_Chilling", "State_MovingToPoint"},
        {"State_Chilling", "State_Attacking"},
        {"State_MovingToPoint", "State_Attacking"},
        {"State_Attacking", "State_Chilling"},
    };
    std::set<std::pair<std::string, std::string>> taken;
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_TRUE(edges.contains({seen[i - 1], seen[i]})) << seen[i - 1] << " -> " << seen[i];
        taken.insert({seen[i - 1], seen[i]});
    }
    // Equality adds the other half of the check: the loop proves no foreign step was taken, and
    // this proves none of the four is missing.
    EXPECT_EQ(taken, edges);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// An attack he chose plays to its end before he stands again; a stage change meanwhile restarts
// the idle second but lets the swing play on.
TEST_F(MorvaneTest, AnAttackPlaysOnThroughAStageChange) {
    boss.ai->SetStage(Stage::Stage2_Fight);
    ASSERT_TRUE(StepUntilState(*boss.ai, "State_Attacking", 30));
    StepFrames(2);
    ASSERT_TRUE(boss.attack->attacking());
    // The new stage is an idle one, so from here no fresh attack is chosen and what still plays is
    // the old swing.
    boss.ai->SetStage(Stage::Stage3_Stairs);
    EXPECT_EQ(boss.state(), "State_Chilling");
    StepFrames(3);
    EXPECT_TRUE(boss.attack->attacking());
    StepSeconds(kSwingSeconds);
    EXPECT_FALSE(boss.attack->attacking());
}

TEST_F(MorvaneTest, AFightStageWithoutAttacksIsReportedOnceAndHeOnlyStandsAndRuns) {
    boss.ai->SetAttacks(Stage::Stage3_Fight_B, {});
    boss.ai->SetStage(Stage::Stage3_Fight_B);
    const std::vector<std::string> seen = StatesOver(*boss.ai, 1500);
    EXPECT_FALSE(boss.attack->attacking());
    EXPECT_EQ(log.Count(LogLevel::Error, "has no attacks"), 1);
    EXPECT_EQ(boss.ai->ChooseAttack(), nullptr);
    EXPECT_EQ(boss.ai->ChooseAttack(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no attacks"), 1);
}

TEST_F(MorvaneTest, IdleStagesOfferNoAttackAndAnEmptyArenaSendsHimWhereHeStands) {
    boss.ai->SetStage(Stage::Stage2_InShield);
    EXPECT_EQ(boss.ai->ChooseAttack(), nullptr);
    boss.ai->SetStage(Stage::Stage3_Fight_C);
    EXPECT_NE(boss.ai->ChooseAttack(), nullptr);
    // No fight points are set in this test, so his own position is the fallback target.
    EXPECT_EQ(boss.ai->ChooseTargetPoint(), boss.position());
}

// ---- moves to a point ----------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    Vector3 offset;  // from his start
    float speed;     // 0: the one-argument form, at the run speed
};

class MorvaneMoveTest : public MorvaneTest, public ::testing::WithParamInterface<MoveCase> {};

// The travel lasts distance / speed, ends exactly on the point, faces half a second and then runs the
// action; the speed override goes back to the run speed.
TEST_P(MorvaneMoveTest, HeTravelsForDistanceOverSpeedSnapsOntoThePointAndThenActs) {
    const MoveCase& c = GetParam();
    const Vector3 target = boss.position() + c.offset;
    int arrivedAtFrame = -1;
    int frame = 0;
    // Captures frame by reference, so the stored number is the loop pass in which the action ran;
    // -1 means it has not run yet.
    Actor_EnemyAI_Morvane::Action action{"Arrived", [&] { arrivedAtFrame = frame; }};
    if (c.speed > 0)
        boss.ai->MoveToPoint(target, action, c.speed);
    else
        boss.ai->MoveToPoint(target, action);
    const float speed = c.speed > 0 ? c.speed : kRunSpeed;
    // On the spot the travel is over inside the call, and the override is already back.
    EXPECT_FLOAT_EQ(boss.ai->moveSpeedOverride(), glm::length(c.offset) > 0 ? speed : kRunSpeed);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Moving To Point: (") &&
                log.Contains(LogLevel::Message, " Action: Arrived"));
    // The snap puts him exactly on the point at the end of its frame; the smoothed movement of the
    // travel then carries him on a little while he faces.
    float nearest = glm::length(boss.position() - target);
    // The closest distance is kept because the position at the time of the action may be off the
    // point again. The limit of 500 frames ends the loop for a move that does not arrive, and the
    // assertion below then fails.
    for (; frame < 500 && arrivedAtFrame < 0; ++frame) {
        StepFrames(1);
        nearest = std::min(nearest, glm::length(boss.position() - target));
    }
    ASSERT_GE(arrivedAtFrame, 0);
    EXPECT_LT(nearest, 0.001f);
    // The Fast case travels 10 units at 25 per second, 0.4 s, plus the half second of facing: 0.9
    // s, or 45 frames of 0.02 s. The tolerance leaves room for phases that end on whole frames.
    const float expected =
        (glm::length(c.offset) / speed + Actor_EnemyAI_Morvane::kArrivalFaceSeconds) / kFrame;
    EXPECT_NEAR(arrivedAtFrame, expected, 2.5f);
    EXPECT_FLOAT_EQ(boss.ai->moveSpeedOverride(), kRunSpeed);
    EXPECT_EQ(boss.state(), "State_Chilling");  // travelling is an idle stage
}

INSTANTIATE_TEST_SUITE_P(Moves, MorvaneMoveTest,
                         ::testing::Values(MoveCase{"AtRunSpeed", {6, 0, 0}, 0},
                                           MoveCase{"Fast", {0, 0, -10}, 25},
                                           MoveCase{"OnTheSpot", {0, 0, 0}, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MorvaneTest, AMoveInAFightStageEndsInAnAttackAndAnActionMayChangeTheStageFirst) {
    // 2 units at 20 per second take 0.1 s, then he faces for half a second and the action switches
    // the stage. The follow-up state depends on the stage after that switch; going by the earlier
    // one would leave him standing, as travelling is an idle stage.
    boss.ai->MoveToPoint(boss.position() + Vector3(2, 0, 0),
                         {"Fight", [this] { boss.ai->SetStage(Stage::Stage1_Fight); }}, 20);
    ASSERT_TRUE(StepUntilState(*boss.ai, "State_Attacking", 2));
    EXPECT_EQ(boss.ai->stage(), Stage::Stage1_Fight);
}

TEST_F(MorvaneTest, ANonPositiveSpeedIsReportedAndPlacesHimAtOnce) {
    const Vector3 target = boss.position() + Vector3(5, 0, 0);
    // Travel time is distance over speed, so a speed of 0 gives no usable duration and he is put
    // on the target instead. The default-constructed action has to be accepted as well.
    boss.ai->MoveToPoint(target, {}, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "must be positive"), 1);
    StepFrames(2);
    EXPECT_LT(glm::length(boss.position() - target), 0.02f);
}

// ---- health --------------------------------------------------------------------------------------

TEST_F(MorvaneTest, IdleStagesAndTheSecondAfterADeathIgnoreHitsEntirely) {
    // Counts accepted hits. Traced through the test, it is 0 in the idle stage, 1 in the fight, 2
    // with the killing blow, still 2 for the hit just after the revival, and 3 once the grace time
    // has passed.
    EventRecorder damage(boss.health->damageEvent());
    boss.health->DamageReceived(Hit(10));
    EXPECT_EQ(damage.count(), 0u);
    EXPECT_FLOAT_EQ(boss.health->currentHealth(), boss.health->maxHealth());

    boss.ai->SetStage(Stage::Stage1_Fight);
    boss.health->DamageReceived(Hit(10));
    EXPECT_EQ(damage.count(), 1u);
    boss.health->DamageReceived(Hit(boss.health->maxHealth()));
    ASSERT_TRUE(boss.health->dead());
    // Reviving at once separates the two rules: he is alive again, so it is the grace time and not
    // death that rejects the next hit.
    boss.health->Revive(1);  // a fight controller's revival, within the same event in the fight
    boss.health->DamageReceived(Hit(10));
    EXPECT_EQ(damage.count(), 2u);
    StepSeconds(Actor_HealthAndDeath_Morvane::kDeathGraceSeconds + 0.1f);
    boss.health->DamageReceived(Hit(10));
    EXPECT_EQ(damage.count(), 3u);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(boss.health->deathTimer(), -1) << "it rests at -1";
}

TEST_F(MorvaneTest, WhenEveryPlayerDiesHeIsRestoredToFullHealthInTheSameStage) {
    Death::Initialize();
    boss.ai->SetStage(Stage::Stage3_Fight_B);
    boss.health->DamageReceived(Hit(60));
    // Makes sure the hit took effect, as the later check for full health would otherwise pass with
    // nothing restored.
    ASSERT_LT(boss.health->currentHealth(), boss.health->maxHealth());
    hero.health->DamageReceived(HitFrom(boss.actor(), 1.0e6f));
    StepFrames(3);
    ASSERT_TRUE(Death::allPlayersDead());
    EXPECT_FLOAT_EQ(boss.health->currentHealth(), boss.health->maxHealth());
    EXPECT_EQ(boss.ai->stage(), Stage::Stage3_Fight_B);
}

// ---- mover and attack gate -----------------------------------------------------------------------

TEST_F(MorvaneTest, HeNeverFallsAndNeverCountsAsGroundedOrOnASlope) {
    boss.ai->MoveToPoint({0, 6, 0}, {}, 25);
    // The climb is under 6 units, less than 0.24 s at this speed, and facing takes half a second
    // more, so the height has settled before it is compared.
    StepSeconds(1);
    const float height = boss.position().y;
    EXPECT_GT(height, 5.9f);
    StepSeconds(2);
    EXPECT_NEAR(boss.position().y, height, 0.001f);
    EXPECT_FALSE(boss.body.mover->IsGrounded());
    EXPECT_FALSE(boss.body.mover->onSlope());
    EXPECT_FLOAT_EQ(boss.body.mover->currentGravity(), 0);
}

TEST_F(MorvaneTest, HisGateRefusesWhilePausedOrDeadAndNotForThePlayersAirRule) {
    EXPECT_TRUE(boss.attack->CanAttack());
    PauseReceiver::Pause();
    EXPECT_FALSE(boss.attack->CanAttack());
    PauseReceiver::Unpause();
    EXPECT_TRUE(boss.attack->CanAttack());
    // A fight stage is needed first, because the killing hit would be ignored in the idle stage he
    // starts in.
    boss.ai->SetStage(Stage::Stage1_Fight);
    boss.health->DamageReceived(Hit(boss.health->maxHealth()));
    EXPECT_FALSE(boss.attack->CanAttack());
}

// ---- animation -----------------------------------------------------------------------------------

TEST_F(MorvaneTest, ALongSwingWalksItsParameterThroughWindUpWindowAndDone) {
    const engine::Prefab* slam = engine::Assets::Create<engine::Prefab>("Slam", [](engine::GameObject& root) {
        Attack* attack = root.AddComponent<Attack>();
        attack->SetTimeMode(Attack::TimeMode::Fixed);
        attack->SetLength(2);
        auto* window = root.AddComponent<AttackAction_Range>();
        // The window lies inside the 2 s attack. The checks fall at 0.3 s before it, at 0.5 s
        // inside it and at 1.1 s after it, giving 1, 2 and 0, so the parameter is back at 0 while
        // the attack still has 0.9 s left.
        window->SetRange({0.4f, 1.0f});
        auto* custom = root.AddComponent<Attack_CustomAnimation>();
        custom->SetParameter("Slam");
        custom->SetAttackRange(window);
    });
    boss.attack->StartAttack(slam);
    EXPECT_TRUE(boss.animator->GetTrigger("Attack"));
    EXPECT_EQ(boss.animator->GetInteger("Slam"), 1);
    StepSeconds(0.3f);
    EXPECT_EQ(boss.animator->GetInteger("Slam"), 1);
    StepSeconds(0.2f);
    EXPECT_EQ(boss.animator->GetInteger("Slam"), 2);
    StepSeconds(0.6f);
    EXPECT_EQ(boss.animator->GetInteger("Slam"), 0);
    // Cleared by hand, since the trigger set by the first attack could otherwise be mistaken for
    // one set by the plain swing.
    boss.animator->ResetTrigger("Attack");
    boss.attack->StartAttack(Swing("Plain"));  // no custom animation: nothing is played
    EXPECT_FALSE(boss.animator->GetTrigger("Attack"));
}

}  // namespace
}  // namespace boss_test
