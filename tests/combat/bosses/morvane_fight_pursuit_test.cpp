// The pursuit stage and the last fight: route points, legs and platform fights, the castle hand-over
// and the three phases by the boss's health.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss_world.h"
#include "combat/bosses/morvane_fight_final_fight_controller.h"
#include "combat/bosses/morvane_fight_morvane_mover.h"
#include "combat/bosses/morvane_fight_starter.h"
#include "combat/bosses/morvane_fight_trigger_controller.h"
#include "combat/bosses/morvane_fight_trigger_object.h"
#include "combat/damage/death.h"
#include "engine/core/random.h"
#include "foundation/gameevents/custom_values.h"
#include "progression/application_config_data.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"

namespace boss_test {
namespace {

using engine::LogLevel;
using veyran::testing::EventRecorder;
using veyran::testing::GameEventRecorder;

// One stretch of the pursuit: its controller, its trigger points in the order the controller holds
// them, and the place where he fights at its end.
struct Leg {
    MorvaneFight_TriggerController* controller = nullptr;
    std::vector<MorvaneFight_TriggerObject*> points;
    Vector3 spot;
};

// Sets up the floor, the player and the boss, and offers helpers to build legs and a mover. Each
// test makes its own legs, then the mover, and then steps a frame so that the mover starts.
class PursuitTest : public BossWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Random::Seed(11);
        Floor();
        hero = MakePlayer("Jory", {0, kHalfHeight + 0.1f, -6});
        boss = MakeBoss("Morvane", {0, kHalfHeight + 0.1f, 0});
    }

    // A leg of `count` points along +x from `x0`; each point's target is 2 m past it, the platform
    // spot past the last.
    Leg MakeLeg(const std::string& name, float x0, int count) {
        Leg leg;
        std::vector<engine::Ref<MorvaneFight_TriggerObject>> refs;
        // For x0 = 2 and count = 3 the points stand at x = 2, 5 and 8, with their targets at 4, 7
        // and 10.
        for (int i = 0; i < count; ++i) {
            engine::GameObject* target = engine::GameObject::Create(name + " target " + std::to_string(i));
            target->transform().SetPosition({x0 + 3.0f * i + 2, kHalfHeight, 0});
            engine::GameObject* o = engine::GameObject::Create(name + " point " + std::to_string(i));
            o->transform().SetPosition({x0 + 3.0f * i, 0, 0});
            auto* point = o->AddComponent<MorvaneFight_TriggerObject>();
            point->SetTarget(target);
            leg.points.push_back(point);
            refs.emplace_back(point);
        }
        // With the same numbers this is 2 + 9 + 2 = 13, which is 3 m past the last target.
        leg.spot = {x0 + 3.0f * count + 2, kHalfHeight, 0};
        engine::GameObject* spot = engine::GameObject::Create(name + " platform");
        spot->transform().SetPosition(leg.spot);
        engine::GameObject* o = engine::GameObject::Create(name);
        leg.controller = o->AddComponent<MorvaneFight_TriggerController>();
        // The references are moved into the controller, so refs must not be used after this. The
        // tests reach the same points through leg.points.
        leg.controller->SetTriggerObjects(std::move(refs));
        leg.controller->SetFightPos(spot);
        // He gets two places to fight from, 2 m either side of the platform spot: x = 15 and 11
        // for a spot at 13.
        leg.controller->SetFightPositions(Points({leg.spot + Vector3(2, 0, 0), leg.spot - Vector3(2, 0, 0)}));
        return leg;
    }

    // Legs are passed in the order they are fought, and a missing one stays null. Unlike a full
    // start, this steps no frame, so the caller must do so after any further setup; the opening
    // sequence runs only then.
    MorvaneFight_MorvaneMover* MakeMover(MorvaneFight_TriggerController* a,
                                         MorvaneFight_TriggerController* b = nullptr,
                                         MorvaneFight_TriggerController* c = nullptr) {
        auto* mover = engine::GameObject::Create("Pursuit")->AddComponent<MorvaneFight_MorvaneMover>();
        mover->SetMorvane(boss.ai, boss.health);
        mover->SetControllers(a, b, c);
        mover->SetStages(Stage::Stage1_Traversal, Stage::Stage1_Fight);
        mover->SetStartSequence({start.Send()});
        // The sequence is chosen by how many platform fights he has already lost, not by which leg
        // he is on, so fight[0] goes with the first fight wherever it takes place.
        mover->SetStartFightSequences({fight[0].Send()}, {fight[1].Send()}, {fight[2].Send()});
        mover->SetBeatSequences({beat[0].Send()}, {beat[1].Send()}, {beat[2].Send()});
        return mover;
    }

    // Triggers the point directly in the player's name, so the player need not walk there and
    // points can be fired in any order.
    void Fire(MorvaneFight_TriggerObject* point) { point->Trigger(hero.actor()); }
    // One hit of twice his full health is fatal from any health. Whether he stays dead or is
    // revived depends on the stage, and that is what the tests check.
    void Kill() { boss.health->DamageReceived(HitFrom(hero.actor(), boss.health->maxHealth() * 2)); }
    // Steps until the boss fights (his fight stage set on the platform); whether he did.
    bool StepUntilFighting(Stage stage, float seconds = 5) {
        // The stage is read before each frame, so a boss already fighting costs no time. The check
        // after the loop catches a stage set by the very last frame.
        for (float t = 0; t < seconds; t += kFrame) {
            if (boss.ai->stage() == stage) return true;
            StepFrames(1);
        }
        return boss.ai->stage() == stage;
    }

    enemy_test::TestPlayer hero;
    TestBoss boss;
    GameEventRecorder start{"Pursuit start"};
    GameEventRecorder fight[3] = {GameEventRecorder("Fight 1"), GameEventRecorder("Fight 2"),
                                  GameEventRecorder("Fight 3")};
    GameEventRecorder beat[3] = {GameEventRecorder("Beat 1"), GameEventRecorder("Beat 2"),
                                 GameEventRecorder("Beat 3")};
};

// Neither component does anything when it is added; both run their triggers in the single frame
// stepped below, once each.
TEST_F(PursuitTest, TheStarterAndTheMoverRunTheirOpeningTriggersWhenTheyStart) {
    GameEventRecorder opening("Opening");
    engine::GameObject::Create("Starter")->AddComponent<MorvaneFight_Starter>()->SetFightStartTriggers(
        {opening.Send()});
    const Leg a = MakeLeg("A", 2, 2);
    MakeMover(a.controller);
    StepFrames(1);
    EXPECT_EQ(opening.count(), 1u);
    EXPECT_EQ(start.count(), 1u);
}

// The trigger order: a point sends him to its target; skipping to the last point takes the points
// left behind and calls him to the platform once; he fights there, is beaten, revived, and waits.
TEST_F(PursuitTest, PointsSendHimOnAndTheLastOfALegCallsHimToAPlatformFight) {
    const Leg a = MakeLeg("A", 2, 3);
    MorvaneFight_MorvaneMover* mover = MakeMover(a.controller);
    EventRecorder follow(mover->followEvent());
    EventRecorder platform(mover->platformFightEvent());
    // The controller's own final trigger is recorded beside the mover's platform event, to show
    // that the skipped point causes neither of them to fire twice.
    EventRecorder finals(a.controller->FinalTrigger());
    StepFrames(1);

    Fire(a.points[0]);
    EXPECT_EQ(follow.count(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Message, "MORVANE MOVES"), 1);
    // A used point is switched off, so it cannot be walked into again.
    EXPECT_FALSE(a.points[0]->gameObject().activeSelf());
    EXPECT_EQ(a.controller->timesTriggered(), 1);
    EXPECT_EQ(boss.state(), "State_MovingToPoint");
    EXPECT_FLOAT_EQ(boss.ai->moveSpeedOverride(), MorvaneFight_MorvaneMover::kRunSpeed);

    Fire(a.points[2]);  // point 1 is skipped
    EXPECT_FALSE(a.points[1]->gameObject().activeSelf());
    // The skipped point counts as well: point 0, then points 1 and 2 together, make 3.
    EXPECT_EQ(a.controller->timesTriggered(), 3);
    EXPECT_EQ(finals.count(), 1u);
    EXPECT_EQ(platform.count(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Message, "FIGHT"), 1);
    // The platform speed replaces the run speed that the first point set, although he had not
    // reached that point's target.
    EXPECT_FLOAT_EQ(boss.ai->moveSpeedOverride(), MorvaneFight_MorvaneMover::kPlatformSpeed);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Action: MorvaneCombatSetup"));

    ASSERT_TRUE(StepUntilFighting(Stage::Stage1_Fight));
    EXPECT_EQ(fight[0].count(), 1u);
    EXPECT_EQ(boss.ai->points().size(), 2u);
    Kill();
    EXPECT_FALSE(boss.health->dead());
    EXPECT_FLOAT_EQ(boss.health->currentHealth(), boss.health->maxHealth());
    // Dying on a platform puts him back in the traversal stage, ready for the next leg, and the
    // beat sequence runs within the same hit.
    EXPECT_EQ(boss.ai->stage(), Stage::Stage1_Traversal);
    EXPECT_EQ(beat[0].count(), 1u);
    EXPECT_EQ(mover->timesFought(), 1);
    // He waits, idle and unhurt, for the next leg.
    boss.health->DamageReceived(HitFrom(hero.actor(), 10));
    EXPECT_FLOAT_EQ(boss.health->currentHealth(), boss.health->maxHealth());
}

// Three legs in a row, each with its own sequences; an absent controller drives nothing.
TEST_F(PursuitTest, EachLegsPlatformFightRunsItsOwnSequences) {
    const Leg a = MakeLeg("A", 2, 1);
    const Leg b = MakeLeg("B", 20, 1);
    // The platforms lie at x = 7, 25 and -12, so each leg sends him a different way along the
    // floor.
    const Leg c = MakeLeg("C", -20, 2);
    MorvaneFight_MorvaneMover* mover = MakeMover(a.controller, b.controller, c.controller);
    StepFrames(1);
    int legNumber = 0;
    for (const Leg* leg : {&a, &b, &c}) {
        SCOPED_TRACE(legNumber);
        for (MorvaneFight_TriggerObject* point : leg->points) Fire(point);
        // The run from the second platform at 25 to the third at -12 is about 37 m, so the limit
        // is 8 s here instead of the usual 5.
        ASSERT_TRUE(StepUntilFighting(Stage::Stage1_Fight, 8));
        EXPECT_EQ(fight[legNumber].count(), 1u);
        Kill();
        // Steps past the grace time that follows a death before the next leg begins.
        StepSeconds(Actor_HealthAndDeath_Morvane::kDeathGraceSeconds + 0.1f);
        EXPECT_EQ(beat[legNumber].count(), 1u);
        ++legNumber;
        // legNumber has just been raised, so it equals the number of fights finished: 1 after the
        // first leg.
        EXPECT_EQ(mover->timesFought(), legNumber);
    }
    // Checked again after all three legs, since a later leg could have run an earlier leg's
    // sequences a second time.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fight[i].count(), 1u);
        EXPECT_EQ(beat[i].count(), 1u);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PursuitTest, APointFiredDuringAPlatformFightSendsHimOnWithoutABeatAndTheNextDeathStillCounts) {
    const Leg a = MakeLeg("A", 2, 1);
    const Leg b = MakeLeg("B", 20, 2);
    MorvaneFight_MorvaneMover* mover = MakeMover(a.controller, b.controller);
    StepFrames(1);
    Fire(a.points[0]);
    ASSERT_TRUE(StepUntilFighting(Stage::Stage1_Fight));
    // The other leg's point is fired while he still fights on the first platform. He breaks off at
    // once, and as he did not die, no beat runs and the fight is not counted.
    Fire(b.points[0]);
    EXPECT_EQ(boss.ai->stage(), Stage::Stage1_Traversal);
    EXPECT_EQ(boss.state(), "State_MovingToPoint");
    EXPECT_EQ(beat[0].count(), 0u);
    // The next leg's platform fight is still counted as the first: its start and its beat are the
    // first fight's.
    Fire(b.points[1]);
    ASSERT_TRUE(StepUntilFighting(Stage::Stage1_Fight, 8));
    // The first start sequence has now run twice, once on each platform, because the count of lost
    // fights was still 0 at the second one.
    EXPECT_EQ(fight[0].count(), 2u);
    EXPECT_EQ(fight[1].count(), 0u);
    Kill();
    EXPECT_EQ(beat[0].count(), 1u);
    EXPECT_EQ(mover->timesFought(), 1);
}

// ---- the castle and the last fight ---------------------------------------------------------------

class FinalFightTest : public PursuitTest {
protected:
    void SetUp() override {
        // The base setup comes first, because the castle controller and the mover are handed the
        // boss it creates.
        PursuitTest::SetUp();
        finalFight = engine::GameObject::Create("Castle")->AddComponent<MorvaneFight_FinalFightController>();
        finalFight->SetMorvane(boss.ai, boss.health);
        finalFight->SetFinalFightPositions(Points({{5, kHalfHeight, 5}, {-5, kHalfHeight, 5}}));
        finalFight->SetStartOfFinalFightTriggers({begins.Send()});
        finalFight->SetEndOfMorvaneFightTriggers({ends.Send()});
        leg = MakeLeg("Castle road", 2, 2);
        mover = MakeMover(leg.controller);
        // Replaces the stages MakeMover gave. This and the castle controller are set before the
        // frame below, in which the mover starts.
        mover->SetStages(Stage::Stage3_Stairs, Stage::Stage3_Fight_A);
        mover->SetStage3(finalFight);
        StepFrames(1);
    }

    // Runs the castle road and the castle cutscene; the last fight is on.
    void ReachTheLastFight() {
        for (MorvaneFight_TriggerObject* point : leg.points) Fire(point);
        // Waits up to 200 frames for the log line that says he has arrived, since the cutscene
        // value is meant to come after that. If he never arrives, the stage check below fails.
        for (int i = 0; i < 200 && !log.Contains(LogLevel::Message, "Morvane is waiting"); ++i) StepFrames(1);
        CustomValues::SetCustomValue(MorvaneFight_FinalFightController::kCastleSequenceComplete, 1);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(boss.ai->stage(), Stage::Stage3_Fight_A);
        StepSeconds(Actor_HealthAndDeath_Morvane::kDeathGraceSeconds);
    }
    // Works out the damage that leaves the given share of full health. From 0.6 to 0.3 it deals
    // 0.3 of the maximum. The share must be below his present one, or the damage would be zero or
    // negative.
    void HitTo(float fraction) {
        boss.health->DamageReceived(
            HitFrom(hero.actor(), boss.health->currentHealth() - fraction * boss.health->maxHealth()));
    }

    MorvaneFight_FinalFightController* finalFight = nullptr;
    MorvaneFight_MorvaneMover* mover = nullptr;
    Leg leg;
    GameEventRecorder begins{"Last fight begins"};
    GameEventRecorder ends{"Last fight ends"};
};

TEST_F(FinalFightTest, TheCastleRoadEndsAtTheCastleAndTheFightWaitsForTheCutscene) {
    EventRecorder platform(mover->platformFightEvent());
    EventRecorder finalEvent(finalFight->finalFightEvent());
    for (MorvaneFight_TriggerObject* point : leg.points) Fire(point);
    EXPECT_EQ(platform.count(), 0u) << "the castle is no platform fight";
    // With a castle set, the mover does not listen for the leg's last point with Fight, which is
    // why no platform event comes.
    EXPECT_FALSE(leg.controller->FinalTrigger().HasListener(mover, &MorvaneFight_MorvaneMover::Fight));
    StepSeconds(2);
    EXPECT_EQ(log.Count(LogLevel::Message, "Morvane is waiting for player to enter castle"), 1);
    // Another value changing while he waits must not start the fight; only the castle value does.
    CustomValues::SetCustomValue("Some.Other.Value", 1);
    EXPECT_EQ(finalEvent.count(), 0u);
    EXPECT_EQ(boss.ai->stage(), Stage::Stage3_Stairs);
    CustomValues::SetCustomValue(MorvaneFight_FinalFightController::kCastleSequenceComplete, 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "MORVANEFIGHTBEGINS"), 1);
    EXPECT_EQ(finalEvent.count(), 1u);
    EXPECT_EQ(begins.count(), 1u);
    EXPECT_EQ(boss.ai->stage(), Stage::Stage3_Fight_A);
    EXPECT_EQ(boss.ai->points().size(), 2u);
    CustomValues::SetCustomValue(MorvaneFight_FinalFightController::kCastleSequenceComplete, 1);
    EXPECT_EQ(finalEvent.count(), 1u) << "it begins once";
}

// One run of hits and where it should leave him. The order of hitsTo matters, as each share has to
// be lower than the one before.
struct PhaseCase {
    const char* name;
    std::vector<float> hitsTo;  // health fractions, in order
    Stage stage;
    int nones;  // "None!" lines
};

class FinalFightPhaseTest : public FinalFightTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(FinalFightPhaseTest, HisPhaseFollowsTheHealthLeftAfterEachHit) {
    const PhaseCase& c = GetParam();
    ReachTheLastFight();
    for (float fraction : c.hitsTo) HitTo(fraction);
    EXPECT_EQ(boss.ai->stage(), c.stage);
    EXPECT_EQ(log.Count(LogLevel::Message, "None!"), c.nones);
    EXPECT_EQ(ends.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, FinalFightPhaseTest,
    ::testing::Values(PhaseCase{"AboveTwoThirds", {0.9f, 0.7f}, Stage::Stage3_Fight_A, 2},
                      PhaseCase{"BelowTwoThirds", {0.9f, 0.5f}, Stage::Stage3_Fight_B, 1},
                      PhaseCase{"StraightToC", {0.2f}, Stage::Stage3_Fight_C, 0},
                      PhaseCase{"BThenC", {0.6f, 0.3f}, Stage::Stage3_Fight_C, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinalFightTest, TheKillingHitPassesPhaseCAndEndsTheFightForGood) {
    ReachTheLastFight();
    Kill();
    // The one hit takes him from full health to nothing, yet C is set on the way to his death, so
    // the phase left behind is C and not A.
    EXPECT_EQ(boss.ai->stage(), Stage::Stage3_Fight_C);
    EXPECT_EQ(log.Count(LogLevel::Message, "MorvaneDies for good"), 1);
    EXPECT_EQ(ends.count(), 1u);
    StepSeconds(2);
    EXPECT_TRUE(boss.health->dead());
    EXPECT_EQ(boss.state(), "State_Dead");
    // The mover counts lost platform fights only, so this death leaves its count at 0.
    EXPECT_EQ(mover->timesFought(), 0);
}

TEST_F(FinalFightTest, WhenEveryPlayerDiesHeHealsButKeepsHisPhase) {
    Death::Initialize();
    ReachTheLastFight();
    HitTo(0.5f);
    ASSERT_EQ(boss.ai->stage(), Stage::Stage3_Fight_B);
    // The damage is far above what the player can take, and as the only player he leaves nobody
    // alive.
    hero.health->DamageReceived(HitFrom(boss.actor(), 1.0e6f));
    StepFrames(3);
    EXPECT_FLOAT_EQ(boss.health->currentHealth(), boss.health->maxHealth());
    EXPECT_EQ(boss.ai->stage(), Stage::Stage3_Fight_B);
    // He is back at full health, so this takes a tenth of it and leaves him above two thirds. The
    // phase still stays at B: it does not go back when health rises.
    HitTo(0.9f);
    EXPECT_EQ(boss.ai->stage(), Stage::Stage3_Fight_B);
    // The hit to 0.5 changed the phase and logged nothing; the hit to 0.9 changed none and gives
    // the single line.
    EXPECT_EQ(log.Count(LogLevel::Message, "None!"), 1);
}

TEST_F(FinalFightTest, WithoutTheCastleValueHeStaysOnTheStairsUnhurt) {
    for (MorvaneFight_TriggerObject* point : leg.points) Fire(point);
    // The castle test sees him arrive within 2 s, so after 3 s he is waiting there and not still
    // on the road.
    StepSeconds(3);
    EXPECT_EQ(boss.ai->stage(), Stage::Stage3_Stairs);
    boss.health->DamageReceived(HitFrom(hero.actor(), 10));
    EXPECT_FLOAT_EQ(boss.health->currentHealth(), boss.health->maxHealth());
}

}  // namespace
}  // namespace boss_test
