/*
 * Follows a hit from a collider to its hitbox root and checks what the root raises on its hit
 * event. On the way the root applies the team rule, scales the amount when a shield faces the
 * source, and rolls the chances for an electric stun or for setting a burning part alight. Most
 * tests share one root, one collider and one movable attacker, with a recorder on the root holding
 * the hits that got through. No frame is stepped, so whatever is asserted has happened by the time
 * Hit returns.
 */
#include "combat/damage/hitbox_root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "combat/damage/flammable_enemy.h"
#include "combat/damage/hitbox_collider.h"
#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/application_config_data.h"
#include "progression/economy/stats.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::PrintTo;

struct TeamCase {
    const char* name;
    DamageTeam attacker;
    DamageTeam receiver;
    bool withoutFriendlyFire;
    bool withFriendlyFire;
    bool withFriendlyFireAndSecondHero;  // friendly fire on, the second hero forced on everyone
};

class DamageTeamRuleTest : public veyran::testing::RuntimeTest,
                           public ::testing::WithParamInterface<TeamCase> {
protected:
    ApplicationConfigData* config = engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
};

TEST_P(DamageTeamRuleTest, PlayersHurtEachOtherOnlyWithFriendlyFireAndTwoHeroes) {
    const TeamCase& c = GetParam();
    // Asks the rule in both directions, so a case needs just one row for a pair of teams.
    const auto both = [&](bool expected) {
        EXPECT_EQ(HitboxRoot::CanDamageTeam(c.attacker, c.receiver), expected);
        EXPECT_EQ(HitboxRoot::CanDamageTeam(c.receiver, c.attacker), expected);  // symmetric
    };
    // The two switches are turned on one after the other and then off in reverse, so the rule has
    // to read their current values; an answer kept from an earlier call would fail one of the
    // later checks.
    both(c.withoutFriendlyFire);
    Multiplayer::SetFriendlyFire(true);
    both(c.withFriendlyFire);
    config->forceDax = true;
    both(c.withFriendlyFireAndSecondHero);
    config->forceDax = false;  // and back
    both(c.withFriendlyFire);
    Multiplayer::SetFriendlyFire(false);
    both(c.withoutFriendlyFire);
}

// Equal teams refuse each other under all settings, Neutral on Neutral included. The switches
// change the answer for just one pair, the two players.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTeamRuleTest,
    ::testing::Values(
        TeamCase{"PlayerOneAndTwo", DamageTeam::Player1, DamageTeam::Player2, false, true, false},
        TeamCase{"SameTeam", DamageTeam::Player2, DamageTeam::Player2, false, false, false},
        TeamCase{"NeutralOnNeutral", DamageTeam::Neutral, DamageTeam::Neutral, false, false, false},
        TeamCase{"PlayerAndEnemy", DamageTeam::Player1, DamageTeam::Enemy, true, true, true},
        TeamCase{"SecondPlayerAndEnemy", DamageTeam::Player2, DamageTeam::Enemy, true, true, true},
        TeamCase{"NeutralAndPlayer", DamageTeam::Neutral, DamageTeam::Player1, true, true, true},
        TeamCase{"NeutralAndSecondPlayer", DamageTeam::Neutral, DamageTeam::Player2, true, true, true}),
    veyran::testing::CaseName());

}  // namespace

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;

// A root on an actor facing +z at the origin, with one collider, and an attacker actor to place.
class HitboxRootTest : public veyran::testing::RuntimeTest {
protected:
    static constexpr const char* kClang = "event:/Enemies/ShieldClang";

    HitboxRootTest() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Audio::LoadCatalog({{{kClang, 300}}, {}});
        engine::GameObject* victimObject = engine::GameObject::Create("Victim");
        victimObject->transform().SetPosition({0, 0, 0});
        victim = victimObject->AddComponent<Actor>();
        root = victimObject->AddComponent<HitboxRoot>();
        root->SetParentActor(victim);
        root->AssignDamageTeam(DamageTeam::Enemy);
        engine::GameObject* colliderObject = engine::GameObject::Create("Weak spot");
        colliderObject->transform().SetParent(&victimObject->transform(), false);
        collider = colliderObject->AddComponent<HitboxCollider>();
        collider->SetRoot(root);
        attacker = engine::GameObject::Create("Attacker")->AddComponent<Actor>();
        // The recorder listens at the root's end of the path, so it sees amounts after the
        // collider's multiplier and the shield, and stays empty for a refused hit.
        hits.Attach(root->hitEvent());
        // A fixed seed makes the stun and ignite rolls repeatable, so a share cannot drift out of
        // its bounds from one run to the next.
        engine::Random::Seed(20261227);
    }

    // A hit from the attacker standing `distance` away at `yaw` degrees (0 along +z, 90 along +x).
    DamageInfo From(float yaw, float amount = 1, float distance = 3) {
        const float radians = yaw * engine::math::kDeg2Rad;
        // One attacker serves all hits, and a DamageInfo carries the actor rather than a position.
        // A second call therefore moves the source of an earlier hit as well, so send each hit
        // before asking for the next.
        attacker->transform().SetPosition({distance * std::sin(radians), 0, distance * std::cos(radians)});
        DamageInfo hit;
        hit.source = attacker;
        hit.amount = amount;
        hit.damageTeam = DamageTeam::Player1;
        return hit;
    }

    static size_t Clangs() { return engine::Audio::InstancesOf(kClang).size(); }

    Actor* victim = nullptr;
    HitboxRoot* root = nullptr;
    HitboxCollider* collider = nullptr;
    Actor* attacker = nullptr;
    EventRecorder<DamageInfo> hits;
};

TEST_F(HitboxRootTest, AHitTheTeamRuleRefusesRaisesNothing) {
    root->SetShieldHitSound(kClang);
    DamageInfo hit = From(0, 4);  // in front: a hit that passed would clang
    hit.damageTeam = DamageTeam::Enemy;
    collider->Hit(hit);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(Clangs(), 0u);
    // From behind, so that no shield takes part and the record can be compared with what was sent.
    hit = From(180, 4);

    hit.damageTeam = DamageTeam::Player2;  // another side passes, once, with the record as sent
    hit.force = {0, 1, -2};
    hit.crit = true;
    collider->Hit(hit);
    ASSERT_EQ(hits.count(), 1u);
    EXPECT_EQ(hits.last().source, attacker);
    EXPECT_FLOAT_EQ(hits.last().amount, 4);
    EXPECT_EQ(hits.last().force, Vector3(0, 1, -2));
    EXPECT_TRUE(hits.last().crit);
    EXPECT_FALSE(hits.last().directionalModifierApplied);
}

struct FrontCase {
    const char* name;
    float rootYaw;    // degrees
    float sourceYaw;  // where the attacker stands, degrees around the root
    float spread;     // degrees
    bool shielded;
};

class HitboxRootFrontTest : public HitboxRootTest, public ::testing::WithParamInterface<FrontCase> {};

TEST_P(HitboxRootFrontTest, OnlyASourceStrictlyInsideTheSpreadIsShielded) {
    const FrontCase& c = GetParam();
    // Away from the origin and turned, so the angle has to be measured from the root's own place
    // and facing, not from the world's.
    victim->transform().SetPositionAndRotation({2, 0, -1}, engine::math::YawRotation(c.rootYaw));
    root->SetDirectionalModifier(0.25f, c.spread);
    root->SetShieldHitSound(kClang);
    DamageInfo hit = From(c.sourceYaw, 8);
    // From() places the attacker around the origin. Shifting it by the root's position makes
    // sourceYaw hold around the root; this still counts for the hit made above, because the hit
    // refers to the actor.
    attacker->transform().SetPosition(attacker->transform().position() + Vector3(2, 0, -1));
    // Asking does not raise the event: exactly one hit is recorded after this query and the Hit
    // that follows.
    EXPECT_EQ(root->DirectionalModifierApplied(hit), c.shielded);
    root->Hit(hit);
    ASSERT_EQ(hits.count(), 1u);
    EXPECT_EQ(hits.last().directionalModifierApplied, c.shielded);
    // A shielded hit of 8 becomes 8 x 0.25 = 2. If the modifier were applied a second time, 0.5
    // would arrive.
    EXPECT_FLOAT_EQ(hits.last().amount, c.shielded ? 2 : 8);  // multiplied once at most
    // The shield rings once, where the root is, for a shielded hit only.
    const auto clangs = engine::Audio::InstancesOf(kClang);
    ASSERT_EQ(clangs.size(), c.shielded ? 1u : 0u);
    if (c.shielded) {
        EXPECT_TRUE(clangs[0]->oneShot);
        EXPECT_EQ(clangs[0]->attributes.position, Vector3(2, 0, -1));
    }
}

TEST_F(HitboxRootTest, AShieldWithoutItsSoundTakesTheHitInSilence) {
    // A shield is set but no sound for it. The missing sound must neither start an instance nor
    // log an error, and the hit still counts as shielded.
    root->SetDirectionalModifier(0.5f, 90);
    collider->Hit(From(0, 4));
    ASSERT_EQ(hits.count(), 1u);
    EXPECT_TRUE(hits.last().directionalModifierApplied);
    EXPECT_TRUE(engine::Audio::instances().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The spread reaches that far to each side of the facing, with the limit itself outside. For a
// root at 350 and a source at 15 the difference is 25 across zero, inside 30; plain subtraction
// would give 335.
INSTANTIATE_TEST_SUITE_P(Cases, HitboxRootFrontTest,
                         ::testing::Values(FrontCase{"StraightAhead", 0, 0, 90, true},
                                           FrontCase{"JustInsideTheSpread", 0, 89.5f, 90, true},
                                           FrontCase{"ExactlyAtTheSpread", 0, 90, 90, false},
                                           FrontCase{"JustInsideOnTheLeft", 0, -89.5f, 90, true},
                                           FrontCase{"Behind", 0, 180, 90, false},
                                           FrontCase{"NarrowSpread", 0, 40, 30, false},
                                           FrontCase{"TurnedRootAcrossZero", 350, 15, 30, true},
                                           FrontCase{"TurnedRootFacingAway", 90, 0, 60, false}),
                         veyran::testing::CaseName());

TEST_F(HitboxRootTest, AHitWithoutASourceIsNeverShielded) {
    // A spread of 180 takes in the attacker straight ahead, so the missing source is the one thing
    // left that can keep the shield out.
    root->SetDirectionalModifier(0.25f, 180);
    DamageInfo hit = From(0, 8);
    hit.source = nullptr;
    EXPECT_FALSE(root->DirectionalModifierApplied(hit));
    collider->Hit(hit);
    ASSERT_EQ(hits.count(), 1u);
    EXPECT_FLOAT_EQ(hits.last().amount, 8);
}

TEST_F(HitboxRootTest, WithoutAParentActorTheRootsOwnFacingCounts) {
    engine::GameObject* crateObject = engine::GameObject::Create("Crate");
    // Turned to face -z and given no parent actor. A source at yaw 0 is then behind the crate and
    // one at 180 is in front of it.
    crateObject->transform().SetRotation(engine::math::YawRotation(180));
    auto* crate = crateObject->AddComponent<HitboxRoot>();
    crate->SetDirectionalModifier(0.5f, 45);
    EXPECT_FALSE(crate->DirectionalModifierApplied(From(0)));
    EXPECT_TRUE(crate->DirectionalModifierApplied(From(180)));
}

TEST_F(HitboxRootTest, TheWeakSpotAndTheShieldBothScaleTheAmount) {
    collider->SetDamageMultiplier(2);
    root->SetDirectionalModifier(0.5f, 90);
    collider->Hit(From(0, 6));
    collider->Hit(From(180, 6));
    // The collider doubles the amount before the root sees it. In front that gives 6 x 2 x 0.5 =
    // 6, and from behind 6 x 2 = 12.
    ASSERT_EQ(hits.count(), 2u);
    EXPECT_FLOAT_EQ(hits.all()[0].amount, 6);
    EXPECT_FLOAT_EQ(hits.all()[1].amount, 12);
}

// Share of `tries` electric hits of `amount` that stun.
struct StunCase {
    const char* name;
    int power;
    float amount;
    float lowest;  // share of stunning hits, both ends included
    float highest;
};

class HitboxRootStunTest : public HitboxRootTest, public ::testing::WithParamInterface<StunCase> {};

TEST_P(HitboxRootStunTest, ElectricHitsStunWithAChanceFromTheirBaseDamage) {
    const StunCase& c = GetParam();
    Stats::SetStatValue(StatType::Power, c.power);
    constexpr int tries = 400;
    for (int i = 0; i < tries; ++i) {
        // The hits come from behind, so a shield cannot lower the amount that the chance is worked
        // out from.
        DamageInfo hit = From(180, c.amount);
        hit.damageType = DamageType::Electric;
        root->Hit(hit);
    }
    int stunned = 0;
    // The hits are sent first and counted afterwards from the recorder, because the root sets
    // shockStun on the record it raises.
    for (const DamageInfo& hit : hits.all()) stunned += hit.shockStun ? 1 : 0;
    const float share = static_cast<float>(stunned) / tries;
    EXPECT_GE(share, c.lowest);
    EXPECT_LE(share, c.highest);
}

// The bounds fit a chance of about a fifth per point of base damage: 3 gives 0.6 and 0.5 gives
// 0.1. At full power 4.9 is first divided by 5, so its base of 0.98 stuns in about 0.2 of the
// hits, although 4.9 at no power would nearly always stun.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitboxRootStunTest,
    ::testing::Values(StunCase{"AboveFiveAlwaysStuns", 0, 5.5f, 1, 1},
                      StunCase{"BaseThreeStunsAboutSixInTen", 0, 3, 0.5f, 0.7f},
                      StunCase{"BelowOneStunsRarely", 0, 0.5f, 0.02f, 0.19f},
                      StunCase{"ZeroNeverStuns", 0, 0, 0, 0}, StunCase{"NegativeNeverStuns", 0, -3, 0, 0},
                      // Full power multiplies a player's damage by 5: 25 is base damage 5.
                      StunCase{"FullPowerTakesItsScalingOut", 20, 25, 1, 1},
                      StunCase{"FullPowerFiveIsBaseOne", 20, 4.9f, 0.1f, 0.3f}),
    veyran::testing::CaseName());

TEST_F(HitboxRootTest, PhysicalAndFireHitsNeverStun) {
    for (DamageType type : {DamageType::Physical, DamageType::Fire}) {
        // An electric hit of 50 would be certain to stun even at full power, where its base is 10,
        // so the damage type alone decides here.
        DamageInfo hit = From(180, 50);
        hit.damageType = type;
        root->Hit(hit);
        ASSERT_FALSE(hits.empty());
        EXPECT_FALSE(hits.last().shockStun);
    }
}

TEST_F(HitboxRootTest, ANonFiniteAmountIsDroppedWithAnError) {
    for (float amount : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        collider->Hit(From(180, amount));
        EXPECT_TRUE(hits.empty());
    }
    // Both amounts are reported, one error for each hit, unlike the missing root below, which is
    // reported once however many hits arrive.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is no damage"), 2);
}

TEST_F(HitboxRootTest, AColliderWithoutARootDropsTheHitWithOneError) {
    // Two hits without a root leave one error between them. Giving the root back is enough to make
    // the same collider work again.
    collider->SetRoot(nullptr);
    collider->Hit(From(180, 3));
    collider->Hit(From(180, 3));
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no hitbox root"), 1);
    collider->SetRoot(root);  // and back
    collider->Hit(From(180, 3));
    EXPECT_EQ(hits.count(), 1u);
}

}  // namespace

namespace {

struct IgniteCase {
    const char* name;
    float amount;
    float lowest;  // share of hits that set the enemy alight, both ends included
    float highest;
};

class HitboxRootIgniteTest : public HitboxRootTest, public ::testing::WithParamInterface<IgniteCase> {
protected:
    // Whether one fire hit of `amount` lights a fresh burning part of the victim.
    bool Ignites(float amount) {
        // Each try needs a new burning part, since one that is already alight is not lit again and
        // would spoil the share.
        auto* flammable = victim->gameObject().AddComponent<Flammable_Enemy>();
        DamageInfo hit = From(180, amount);
        hit.damageType = DamageType::Fire;
        root->Hit(hit);
        const bool lit = flammable->flammableState() == FlammableState::OnFire;
        if (lit) {
            EXPECT_FLOAT_EQ(flammable->currentBurnLength(), HitboxRoot::kIgniteSeconds);
        }
        // Removed at once, because the next try follows without a frame in between and must find
        // just its own part on the actor.
        engine::DestroyImmediate(flammable);
        return lit;
    }
};

TEST_P(HitboxRootIgniteTest, FireHitsSetABurningEnemyAlightWithAChanceFromTheirBaseDamage) {
    const IgniteCase& c = GetParam();
    constexpr int tries = 400;
    int lit = 0;
    for (int i = 0; i < tries; ++i) lit += Ignites(c.amount) ? 1 : 0;
    const float share = static_cast<float>(lit) / tries;
    EXPECT_GE(share, c.lowest);
    EXPECT_LE(share, c.highest);
    // Lighting the enemy is an extra effect: the hit is raised whether or not the roll succeeds.
    EXPECT_EQ(hits.count(), static_cast<size_t>(tries));
}

INSTANTIATE_TEST_SUITE_P(Cases, HitboxRootIgniteTest,
                         ::testing::Values(IgniteCase{"AboveFiveAlwaysIgnites", 6, 1, 1},
                                           IgniteCase{"BaseTwoIgnitesAboutFourInTen", 2, 0.28f, 0.52f},
                                           IgniteCase{"ZeroNeverIgnites", 0, 0, 0}),
                         veyran::testing::CaseName());

TEST_F(HitboxRootTest, AFireHitIgnitesOnlyANormalBurningPartOfTheRootsActor) {
    // An amount of 10 lies above the 6 that lights every time in the cases, so chance plays no
    // part when nothing catches fire here.
    DamageInfo fire = From(180, 10);
    fire.damageType = DamageType::Fire;
    root->Hit(fire);  // no burning part: nothing to light, the hit still lands
    EXPECT_EQ(hits.count(), 1u);

    auto* flammable = victim->gameObject().AddComponent<Flammable_Enemy>();
    EventRecorder lit(flammable->burnStartEvent());
    // The root reaches the burning part through its parent actor, so without one it finds nothing
    // to light, although the part sits on the same object.
    root->SetParentActor(nullptr);  // a root without an actor lights nothing either
    root->Hit(fire);
    EXPECT_EQ(flammable->flammableState(), FlammableState::Normal);

    root->SetParentActor(victim);
    root->Hit(fire);
    root->Hit(fire);  // already burning: not lit again
    EXPECT_EQ(flammable->flammableState(), FlammableState::OnFire);
    EXPECT_EQ(lit.count(), 1u);
}

}  // namespace
