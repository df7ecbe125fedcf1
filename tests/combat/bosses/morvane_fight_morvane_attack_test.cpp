/*
 * Runs the boss's shield stage by setting named custom values and checks what the stage component
 * does in answer: sending him into the shield, casting volleys, ending the bombardment and
 * starting the platform fight. SetUp builds the floor, the player, the boss and the two prefabs,
 * and MakeStage then adds the component, hands it all of these and lets it start. From there a
 * test changes a value, steps game time and reads the outcome from the projectile parent's
 * children, the rings in the scene, the log and the event recorders. The waits are worked out from
 * the gaps MakeStage sets, so changing a gap means checking the waits too.
 */
#include "combat/bosses/morvane_fight_morvane_attack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss_world.h"
#include "combat/bosses/morvane_fight_early_warning_ring.h"
#include "combat/projectiles/projectile_arced.h"
#include "engine/core/curve.h"
#include "engine/core/random.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/custom_values.h"
#include "progression/application_config_data.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"

namespace boss_test {
namespace {

using engine::LogLevel;
using veyran::testing::EventRecorder;
using veyran::testing::GameEventRecorder;
using Attack = MorvaneFight_MorvaneAttack;

constexpr float kCreateGap = 0.5f;  // game seconds
constexpr int kAtNone = 2;          // projectiles per volley at 0 crystals
constexpr int kAtTwo = 4;           // and at 2

class ShieldStageTest : public BossWorld {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        // A fixed seed gives the same random choices on each run, so a failure can be repeated.
        engine::Random::Seed(3);
        Floor();
        hero = MakePlayer("Jory", {0, kHalfHeight + 0.1f, 8});
        boss = MakeBoss("Morvane", {0, kHalfHeight + 0.1f, 0});
        shieldSpot = Spot("In the shield", {0, kHalfHeight, -6});
        platformSpot = Spot("Platform", {8, kHalfHeight, -6});
        ring = engine::Assets::Create<engine::Prefab>("Warning ring", [](engine::GameObject& root) {
            // The mask has to be set here: a ring with an empty one reports an error and finds no
            // ground, and a shot without ground is not fired.
            root.AddComponent<MorvaneFight_EarlyWarningRing>()->_groundMask =
                engine::LayerMask{engine::LayerMask::GetMask("Ground")};
        });
        arced = engine::Assets::Create<engine::Prefab>("Bolt", [](engine::GameObject& root) {
            auto* bolt = root.AddComponent<Projectile_Arced>();
            bolt->SetSpeed(8);
            bolt->SetArc(engine::AnimationCurve::Linear(0, 1, 1, 0));  // from the launch height down
        });
    }

    engine::GameObject* Spot(const std::string& name, const Vector3& at) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform().SetPosition(at);
        return o;
    }

    // The stage's component, started; `withPlayer` false starts it before any player exists.
    Attack* MakeStage() {
        engine::GameObject* o = engine::GameObject::Create("Shield stage");
        o->transform().SetPosition({0, 8, -6});
        attack = o->AddComponent<Attack>();
        attack->SetMorvane(boss.ai, boss.health);
        attack->SetProjectilePrefab(arced);
        attack->SetEarlyWarningPrefab(ring);
        // The volley test accepts projectiles up to this distance from the stage, plus 0.001 for
        // rounding.
        attack->SetAttackDiameter(2);
        attack->SetTimeBetweenCreateProjectile(kCreateGap);
        // 0.4 s is the longer end, so the 0.45 s per projectile that the tests wait covers a whole
        // volley's shots at any crystal count.
        attack->SetTimeBetweenShotsRange({0.4f, 0.2f});
        attack->SetTimeBetweenVolleyRange({1, 0.5f});
        attack->SetProjectileAmtRange(kAtNone, kAtTwo);
        attack->SetInShieldPos(shieldSpot);
        attack->SetMorvaneMovementSpeedToShield(12);
        attack->SetFightStartPos(platformSpot);
        attack->SetFightPositions(Points({{10, kHalfHeight, -6}, {6, kHalfHeight, -6}}));
        attack->SetStage2StartFightTriggers({startFight.Send()});
        attack->SetEndStage2Triggers({endStage.Send()});
        // One frame lets the component start. The tests change values straight after this call and
        // count on it listening by then.
        StepFrames(1);
        return attack;
    }

    // Listeners run inside the call, so a test can check most effects on the next line without
    // stepping a frame.
    static void Set(const char* name, int value) { CustomValues::SetCustomValue(name, value); }
    // Fired projectiles stay under the same parent and are returned too: one left over plus a
    // fired volley of 2 gives 3 here and 2 from FiredCount. Before a parent exists the list is
    // empty.
    std::vector<Projectile_Arced*> Hanging() const {
        std::vector<Projectile_Arced*> all;
        if (engine::GameObject* parent = attack->projectileParent())
            for (engine::Transform* child : parent->transform().children())
                if (!child->gameObject().IsDestroyed())
                    all.push_back(child->gameObject().GetComponent<Projectile_Arced>());
        return all;
    }
    int FiredCount() const {
        int fired = 0;
        for (const Projectile_Arced* p : Hanging()) fired += p->fired();
        return fired;
    }
    // Counts rings in the whole scene, so a test that made one of its own would have to allow for
    // it.
    static size_t Rings() { return engine::FindObjectsOfType<MorvaneFight_EarlyWarningRing>().size(); }

    enemy_test::TestPlayer hero;
    TestBoss boss;
    engine::GameObject* shieldSpot = nullptr;
    engine::GameObject* platformSpot = nullptr;
    const engine::Prefab* ring = nullptr;
    const engine::Prefab* arced = nullptr;
    Attack* attack = nullptr;
    GameEventRecorder startFight{"Stage 2 start fight"};
    GameEventRecorder endStage{"Stage 2 end"};
};

// The check is logged for each value change while the component listens: the unrelated value makes
// 1 and the position value 2. The change after his arrival adds none, so the count stays at 2.
TEST_F(ShieldStageTest, ThePositionValueSendsHimIntoTheShieldWhichRisesOnArrival) {
    MakeStage();
    Set("Unrelated", 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Check UpdateMorvanePosition"), 1);
    Set(Attack::kPosition, 1);
    EXPECT_EQ(log.Count(LogLevel::Message, "Value is correct, update morvane's position"), 1);
    EXPECT_EQ(boss.state(), "State_MovingToPoint");
    EXPECT_FLOAT_EQ(boss.ai->moveSpeedOverride(), 12);
    EXPECT_EQ(CustomValues::GetCustomValue(Attack::kShield), 0);
    // The spot is 6 m away and he moves at 12, about half a second, so 2 s is ample for him to
    // arrive.
    StepSeconds(2);
    EXPECT_EQ(CustomValues::GetCustomValue(Attack::kShield), 1);
    Set("Unrelated", 2);
    EXPECT_EQ(log.Count(LogLevel::Message, "Check UpdateMorvanePosition"), 2) << "it has left the listeners";
    EXPECT_EQ(boss.ai->stage(), Stage::Stage1_Traversal) << "no code sets the in-shield stage";
}

struct DensityCase {
    int crystals;
    int perVolley;
};

class ShieldVolleyTest : public ShieldStageTest, public ::testing::WithParamInterface<DensityCase> {};

// A volley makes its projectiles one by one around the stage, then fires each onto a ring under
// the player; more crystals smashed, more projectiles.
TEST_P(ShieldVolleyTest, AVolleyGrowsWithTheCrystalsSmashed) {
    const DensityCase& c = GetParam();
    MakeStage();
    // The crystals are set before the attack, because a change during a volley would restart it.
    Set(Attack::kCrystalsSmashed, c.crystals);
    Set(Attack::kAttacking, 1);
    EXPECT_TRUE(attack->attacking());
    // With 4 per volley this is 0.5 * 4 + 0.05 = 2.05 s: just after the last projectile is made
    // and before the first shot, so the volley is seen complete and unfired.
    StepSeconds(kCreateGap * c.perVolley + 0.05f);
    const std::vector<Projectile_Arced*> made = Hanging();
    ASSERT_EQ(static_cast<int>(made.size()), c.perVolley);
    for (const Projectile_Arced* p : made) {
        EXPECT_LE(glm::length(p->transform().position() - attack->transform().position()), 2.001f);
        EXPECT_FALSE(p->fired());
    }
    EXPECT_EQ(Rings(), 0u);
    StepSeconds(0.45f * c.perVolley);
    EXPECT_EQ(FiredCount(), c.perVolley);
    EXPECT_EQ(Rings(), static_cast<size_t>(c.perVolley));
    for (const MorvaneFight_EarlyWarningRing* r :
         engine::FindObjectsOfType<MorvaneFight_EarlyWarningRing>()) {
        EXPECT_TRUE(r->FoundTarget());
        EXPECT_NEAR(r->ReturnTargetPos().y, 0, 0.01f);
    }
}

// Volley size rises evenly between the two ends: 2 at no crystals, 4 at two, and so 3 at one.
INSTANTIATE_TEST_SUITE_P(Crystals, ShieldVolleyTest,
                         ::testing::Values(DensityCase{0, kAtNone}, DensityCase{1, 3},
                                           DensityCase{2, kAtTwo}));

// Any change of any custom value restarts the volley: a new list, and the projectiles already made
// but not fired stay where they hang.
TEST_F(ShieldStageTest, AnyChangeDuringAVolleyRestartsItAndLeavesTheMadeOnesHanging) {
    MakeStage();
    Set(Attack::kAttacking, 1);
    StepSeconds(kCreateGap + 0.05f);
    ASSERT_EQ(Hanging().size(), 1u);
    Set("Unrelated", 1);
    EXPECT_TRUE(attack->castedProjectiles().empty());
    // After the restart, 1 s makes the 2 new projectiles, 0.9 s fires them and 0.1 s is spare.
    // That is too short for another volley to add to the count.
    StepSeconds(kCreateGap * kAtNone + 0.45f * kAtNone + 0.1f);
    EXPECT_EQ(Hanging().size(), 1u + kAtNone);
    EXPECT_EQ(FiredCount(), kAtNone) << "the first one still hangs";
    Set(Attack::kAttacking, 0);
    EXPECT_FALSE(attack->attacking());
}

TEST_F(ShieldStageTest, AShotOverAGapWaitsUntilThePlayerStandsOnGroundAgain) {
    MakeStage();
    hero.MoveTo({30, kHalfHeight + 0.1f, 30});  // off the floor: no ground within reach below
    Set(Attack::kAttacking, 1);
    // Both projectiles exist after 1 s. The other 2 s would be more than enough to fire them if
    // there were ground under the player.
    StepSeconds(kCreateGap * kAtNone + 2);
    EXPECT_EQ(FiredCount(), 0);
    EXPECT_EQ(Rings(), 0u) << "a ring without ground is taken away at once";
    hero.MoveTo({0, kHalfHeight + 0.1f, 8});
    StepSeconds(1);
    EXPECT_EQ(FiredCount(), kAtNone);
}

// The bombardment ends at the third crystal, in the same change, without a denser volley first.
TEST_F(ShieldStageTest, TheThirdCrystalEndsTheBombardmentAndSendsHimToThePlatform) {
    MakeStage();
    Set(Attack::kPosition, 1);
    // He has to reach the shield first, so that the shield value is 1 and its return to 0 below
    // shows something.
    StepSeconds(2);
    Set(Attack::kAttacking, 1);
    StepSeconds(kCreateGap + 0.05f);
    ASSERT_EQ(Hanging().size(), 1u);
    // The handle turns false once the object is destroyed, which happens by the next frame and not
    // inside the call that sets the value.
    engine::Ref<engine::GameObject> parent = attack->projectileParent();
    Set(Attack::kCrystalsSmashed, 3);
    EXPECT_EQ(attack->previousCrystalsDestroyedValue(), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "previouscrystaldestroyedvalue updated: 3"));
    EXPECT_FALSE(attack->attacking());
    EXPECT_EQ(CustomValues::GetCustomValue(Attack::kAttacking), 0);
    EXPECT_EQ(CustomValues::GetCustomValue(Attack::kShield), 0);
    EXPECT_FLOAT_EQ(boss.ai->moveSpeedOverride(), Attack::kFightStartSpeed);
    StepFrames(1);
    EXPECT_FALSE(parent) << "the projectiles go with their parent";
    // Attacking again starts nothing once the bombardment is over.
    Set(Attack::kAttacking, 1);
    EXPECT_FALSE(attack->attacking());
    Set(Attack::kCrystalsSmashed, 1);
    EXPECT_EQ(attack->previousCrystalsDestroyedValue(), 3) << "the count never goes down";
}

TEST_F(ShieldStageTest, ThePlatformFightBeginsOnlyOnAChangeAfterHisArrivalAndEndsOnTheStairs) {
    MakeStage();
    EventRecorder stairs(attack->stairsEvent());
    Set(Attack::kCrystalsSmashed, 3);
    Set(Attack::kReachedPlatform, 1);  // before he is there: no effect
    StepSeconds(2);
    ASSERT_EQ(startFight.count(), 1u);
    EXPECT_EQ(boss.ai->stage(), Stage::Stage1_Traversal);
    // The platform value is still 1 from before his arrival. Any change makes the stage look at it
    // again, and now that he is there the fight begins.
    Set("Unrelated", 1);
    EXPECT_EQ(boss.ai->stage(), Stage::Stage2_Fight);
    EXPECT_EQ(boss.ai->points().size(), 2u);
    // Twice his full health would kill him outright, but here the stage revives him at full health
    // and moves on to the stairs.
    boss.health->DamageReceived(HitFrom(hero.actor(), boss.health->maxHealth() * 2));
    EXPECT_FALSE(boss.health->dead());
    EXPECT_FLOAT_EQ(boss.health->currentHealth(), boss.health->maxHealth());
    EXPECT_EQ(boss.ai->stage(), Stage::Stage3_Stairs);
    EXPECT_EQ(endStage.count(), 1u);
    EXPECT_EQ(stairs.count(), 1u);
    Set(Attack::kReachedPlatform, 1);
    EXPECT_EQ(boss.ai->stage(), Stage::Stage3_Stairs) << "nothing sets the fight again";
}

// Without a player the volley waits instead of aiming at nobody, and its projectiles go with the
// stage when it is removed.
TEST_F(ShieldStageTest, WithoutAPlayerTheVolleyWaitsAndItsProjectilesEndWithTheStage) {
    // The player is removed before the stage starts, so the component never sees one.
    engine::DestroyImmediate(hero.body.object);
    MakeStage();
    Set(Attack::kAttacking, 1);
    StepSeconds(kCreateGap * kAtNone + 1);
    EXPECT_EQ(Hanging().size(), static_cast<size_t>(kAtNone));
    EXPECT_EQ(FiredCount(), 0);
    // The volley waits for about a second here, yet the warning is logged once and not on each
    // try.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no player to aim at"), 1);
    engine::Ref<engine::GameObject> parent = attack->projectileParent();
    engine::Destroy(&attack->gameObject());
    StepFrames(2);
    EXPECT_FALSE(parent);
}

}  // namespace
}  // namespace boss_test
