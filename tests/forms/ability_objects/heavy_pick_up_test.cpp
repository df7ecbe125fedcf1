/*
 * Tests the liftable object itself by calling PickUp, PutDown and Release on it, without going
 * through the lifting ability. Rocks, lifters and enemies come from LiftWorld; a test steps frames
 * and then reads positions, recorded damage, trigger counts or whether the object still exists.
 * Many scenes hang about 40 m up with no floor, so that a throw meets nothing but what the test
 * puts in its way. Tests that ask whether an object survived hold an engine::Ref to it, which
 * turns false once it is destroyed.
 */
#include "forms/ability_objects/heavy_pick_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/damage/damage_info.h"
#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "forms/abilities/lift_world.h"
#include "forms/ability_objects/heavy_pickup_end_zone.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/camera/actor_camera2.h"
#include "player/multiplayer/multiplayer.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::Vector3;
using lift_test::Lifter;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

constexpr const char* kBreakSound = "event:/Brawnox/RockBreak";

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool InCameraIgnoreSet(HeavyPickUp* rock) {
    return Actor_Camera2::blockerIgnoreObjects().contains(
        engine::Ref<engine::GameObject>(&rock->gameObject()));
}

class HeavyPickUpTest : public lift_test::LiftWorld {
protected:
    HeavyPickUpTest() { engine::Audio::LoadCatalog({{{kBreakSound, 500}}, {}}); }

    // Counts the raises of a fresh game event; the trigger sends it.
    GameEventTrigger CountedTrigger(const std::string& name, int& count) {
        // The listener keeps a reference to `count`, so the counter must live as long as the event
        // may be raised. A fresh event per call keeps counters apart, unless a test passes the
        // same one twice.
        GameEventTrigger trigger(engine::Assets::Create<GameEventData>(name));
        GameEventManager::AddListener(trigger.gameEventData.Get(),
                                      [&count](const GameEventInfo&) { ++count; });
        return trigger;
    }
};

// ---- the flight ------------------------------------------------------------------------------------

TEST_F(HeavyPickUpTest, AReleasedObjectFliesTheLineThroughItsTargetRaisedByTwiceItsHeightCurveAndSpinning) {
    // The expected place is start + t * (target - start), raised by twice the curve. With a curve
    // from 0 to 1.5, t = 0.5 gives z = 5 and a rise of 2 * 0.75 = 1.5 m, so (0, 41.5, 5).
    const Vector3 start{0, 40, 0}, target{0, 40, 10};  // nothing to meet up here
    HeavyPickUp* rock = MakeRock("Rock", start);
    rock->SetHeightCurve(engine::AnimationCurve::Linear(0, 0, 1, 1.5f));
    int breaks = 0;
    rock->SetGameEventTriggersOnBreak({CountedTrigger("RockBroke", breaks)});
    rock->SetDestroyEvent(kBreakSound);
    rock->Release(target, false);
    EXPECT_TRUE(rock->released());
    ExpectNear(rock->startingPosition(), start);

    for (int frames : {15, 15, 20}) {  // 0.3 s, 0.6 s (about the target), 1 s (past it)
        StepFrames(frames);
        const float t = rock->flightTime();
        // t is clamped for the height but not for the line: past the target the rock keeps its 3 m
        // of rise and goes on along z.
        const float height = 2 * engine::math::Clamp01(t) * 1.5f;
        ExpectNear(rock->transform().position(), start + t * (target - start) + Vector3(0, height, 0), 1e-3f);
    }
    EXPECT_NEAR(rock->flightTime(), 50 * kFrame * HeavyPickUp::kFlightSpeed, 1e-3f);
    EXPECT_GT(rock->transform().position().z, target.z);  // on along the same line
    // A whole turn a second about its own x axis: after 1 s it faces forward again, but tipped
    // through every angle in between.
    EXPECT_NEAR(glm::dot(rock->transform().forward(), Vector3(0, 0, 1)), 1, 1e-3f);
    // Half a second more is half a turn. The full turn above would also pass for a rock that does
    // not spin, so this check is the one that proves it.
    StepFrames(25);
    EXPECT_NEAR(glm::dot(rock->transform().forward(), Vector3(0, 0, 1)), -1, 1e-3f);

    // Meeting nothing, it is gone at the end of its flight, without breaking.
    const engine::Ref<HeavyPickUp> kept = rock;
    // Adds up to 59.5 s, still flying, and then 61.5 s, gone: the flight ends at about a minute.
    StepSeconds(58);
    ASSERT_TRUE(kept);
    StepSeconds(2);
    EXPECT_FALSE(kept);
    EXPECT_EQ(breaks, 0);
    EXPECT_TRUE(engine::Audio::InstancesOf(kBreakSound).empty());
}

TEST_F(HeavyPickUpTest, TheCarrierIsIgnoredAndTheCameraLooksThroughItUntilTheFlightIsUnderWay) {
    Lifter jory = MakeLifter("Jory", {0, 40, 0});  // in the air: nothing else to meet
    HeavyPickUp* rock = MakeRock("Rock", {0, 41, 0.6f});
    engine::Collider& collider = *rock->GetComponent<engine::Collider>();
    int firstLifts = 0;
    rock->SetGameEventTriggers({CountedTrigger("FirstLift", firstLifts)});
    rock->PickUp(jory.actor());
    EXPECT_TRUE(rock->pickedUp());
    EXPECT_TRUE(rock->cameraIgnored());
    EXPECT_TRUE(InCameraIgnoreSet(rock));
    // The carrier has two colliders the rock would otherwise meet, the body capsule and the
    // trigger detector's box, so both pairs must be ignored.
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(collider, *jory.hero.capsule));
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(collider, *jory.volumes->boxCollider()));
    EXPECT_EQ(firstLifts, 1);

    // Put down, it is seen and met again; lifted a second time, the first-time triggers stay quiet.
    rock->PutDown();
    EXPECT_FALSE(rock->pickedUp());
    EXPECT_FALSE(InCameraIgnoreSet(rock));
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(collider, *jory.hero.capsule));
    rock->PickUp(jory.actor());
    EXPECT_EQ(firstLifts, 1);
    EXPECT_TRUE(InCameraIgnoreSet(rock));
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(collider, *jory.hero.capsule));

    // A release does not let go at once: the carrier stays recorded and ignored until half the
    // flight, so the rock cannot strike its own thrower on the way out. After 14 frames this still
    // holds, after 16 it has been undone.
    rock->Release(rock->transform().position() + Vector3(0, 0, 20), false);
    StepFrames(14);  // the flight parameter just under a half
    EXPECT_EQ(rock->holdingActor(), jory.actor());
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(collider, *jory.hero.capsule));
    StepFrames(2);
    EXPECT_EQ(rock->holdingActor(), nullptr);
    EXPECT_FALSE(rock->cameraIgnored());
    EXPECT_FALSE(InCameraIgnoreSet(rock));
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(collider, *jory.hero.capsule));

    // An object destroyed in the hands leaves the camera's set.
    HeavyPickUp* second = MakeRock("Second", {2, 41, 0.6f});
    second->PickUp(jory.actor());
    EXPECT_TRUE(InCameraIgnoreSet(second));
    // Destroyed without a PutDown first, so the object has to take itself out of the set. The set
    // being empty also shows that the first rock left nothing behind.
    engine::DestroyImmediate(&second->gameObject());
    EXPECT_TRUE(Actor_Camera2::blockerIgnoreObjects().empty());
}

// ---- breaking --------------------------------------------------------------------------------------

struct BreakCase {
    std::string name;
    // Passed to Release. It changes whether the break triggers run; the sound, the particles and
    // the destruction are expected in both cases.
    bool endZone;
};

class HeavyPickUpBreakTest : public HeavyPickUpTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(HeavyPickUpBreakTest, ItBreaksOnLandingWithItsSoundAndParticlesAndItsTriggersOutsideAnEndZoneThrow) {
    MakeFloor();
    HeavyPickUp* rock = MakeRock("Rock", {0, 2, 0});
    int breaks = 0;
    rock->SetGameEventTriggersOnBreak({CountedTrigger("RockBroke", breaks)});
    rock->SetDestroyEvent(kBreakSound);
    engine::GameObject* dust = Child(rock->gameObject(), "Dust", {0, 0, 0});
    auto* particles = dust->AddComponent<engine::ParticleSystem>();
    // The particles are a child of the rock and must be detached before it goes, or they would be
    // destroyed with it. This reference shows that they outlast it and are then removed in their
    // turn.
    const engine::Ref<engine::ParticleSystem> keptParticles = particles;
    rock->SetDestroyParticles(particles);
    const engine::Ref<HeavyPickUp> kept = rock;
    rock->Release({0, 0, 4}, GetParam().endZone);
    StepSeconds(1);

    EXPECT_FALSE(kept);
    EXPECT_EQ(breaks, GetParam().endZone ? 0 : 1);
    const auto sounds = engine::Audio::InstancesOf(kBreakSound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds.front()->oneShot);
    // A 0.5 m cube touching the floor on an edge has its centre about 0.35 m up, so the bound
    // leaves room for the spin.
    EXPECT_LT(sounds.front()->attributes.position.y, 0.5f);  // where it broke, on the floor
    ASSERT_TRUE(keptParticles);
    EXPECT_EQ(particles->transform().parent(), nullptr);
    EXPECT_TRUE(particles->isPlaying());
    StepSeconds(5);
    EXPECT_FALSE(keptParticles);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Throws, HeavyPickUpBreakTest,
                         ::testing::Values(BreakCase{"Plain", false}, BreakCase{"IntoAnEndZone", true}),
                         veyran::testing::CaseName());

// From (0, 41, 0.6) to (3, 41, 4.6) the throw covers 3 m in x and 4 m in z, a length of 5, hence
// the direction (0.6, 0, 0.8). Two fifths along is (1.2, 41, 2.2), the centre of the enemy's
// hitbox, one metre above his feet.
TEST_F(HeavyPickUpTest, AThrownObjectHurtsTheEnemyItStrikesAlongTheThrowAndBreaks) {
    Lifter jory = MakeLifter("Jory", {0, 40, 0});
    // No floor: only the enemy is in the way, on the line two fifths of the way to the target.
    Enemy enemy = MakeEnemy("Enemy", {1.2f, 40, 2.2f});
    EventRecorder damage(enemy.health->damageEvent());
    HeavyPickUp* rock = MakeRock("Rock", {0, 41, 0.6f});
    rock->PickUp(jory.actor());
    rock->Release({3, 41, 4.6f}, false);  // it meets him before the carrier is let go
    const engine::Ref<HeavyPickUp> kept = rock;
    StepSeconds(0.5f);

    ASSERT_EQ(damage.count(), 1u);
    const DamageInfo& hit = damage.last();
    // The hit comes at a flight parameter of about 0.4, before the carrier is forgotten at a half,
    // so the damage still names him.
    EXPECT_EQ(hit.source.Get(), jory.actor());
    EXPECT_FLOAT_EQ(hit.amount, HeavyPickUp::kHitDamage);
    ExpectNear(hit.force, Vector3(0.6f, 0, 0.8f) * HeavyPickUp::kHitForce);  // horizontal, toward the target
    EXPECT_EQ(hit.damageType, DamageType::Physical);
    EXPECT_EQ(hit.damageTeam, DamageTeam::Player1);
    EXPECT_FALSE(hit.crit);
    EXPECT_FALSE(kept);
}

// The push uses the horizontal part of the throw, which is zero here and has no direction to
// scale. The exact comparison would also fail on a not-a-number result.
TEST_F(HeavyPickUpTest, AThrowStraightUpStrikesWithoutAPush) {
    Enemy enemy = MakeEnemy("Enemy", {0, 42, 0});
    EventRecorder damage(enemy.health->damageEvent());
    HeavyPickUp* rock = MakeRock("Rock", {0, 40, 0});
    rock->Release({0, 50, 0}, false);
    StepSeconds(0.5f);
    ASSERT_EQ(damage.count(), 1u);
    EXPECT_EQ(damage.last().force, Vector3(0, 0, 0));
    EXPECT_EQ(damage.last().source.Get(), nullptr);  // thrown by nobody
}

// Unlike a throw, touching while carried leaves the object whole and in the hands, and the push
// follows the object's own facing, as there is no throw direction.
TEST_F(HeavyPickUpTest, ACarriedObjectShovesAndHurtsAnEnemyItTouchesAndStaysWhole) {
    Lifter jory = MakeLifter("Jory", {0, 40, 0});
    Enemy enemy = MakeEnemy("Enemy", {0, 40, 5});
    EventRecorder damage(enemy.health->damageEvent());
    HeavyPickUp* rock = MakeRock("Rock", {0, 41, 0.6f});
    const engine::Ref<HeavyPickUp> keptRock = rock;
    rock->PickUp(jory.actor());
    StepFrames(1);
    // The rock's front face is at 4.6 + 0.25 = 4.85 m and the hitbox begins at 5 - 0.5 = 4.5 m, so
    // they overlap.
    rock->transform().SetPosition({0, 41, 4.6f});  // into him, facing +z
    StepFrames(2);

    ASSERT_EQ(damage.count(), 1u);
    // Along the object's facing, +z, as it was when it touched him.
    EXPECT_NEAR(glm::length(damage.last().force), HeavyPickUp::kHitForce, 1e-3f);
    EXPECT_GT(damage.last().force.z, 0.99f * HeavyPickUp::kHitForce);
    EXPECT_GT(enemy.actor->transform().position().z, 5 + HeavyPickUp::kCarriedPush - 0.1f);
    EXPECT_TRUE(rock->pickedUp());
    EXPECT_TRUE(keptRock);
}

struct PlayerHitCase {
    std::string name;
    bool friendlyFire;
    bool struck;
};

class HeavyPickUpPlayerHitTest : public HeavyPickUpTest,
                                 public ::testing::WithParamInterface<PlayerHitCase> {};

TEST_P(HeavyPickUpPlayerHitTest, AThrownObjectPassesThroughAPlayerWhilePlayersMayNotHurtEachOther) {
    Multiplayer::SetFriendlyFire(GetParam().friendlyFire);
    // Stands at z = 4 with the rock aimed 1 m above his feet, so its line leads straight through
    // him four tenths of the way to the target.
    Lifter dax = MakeLifter("Dax", {0, 40, 4});
    EventRecorder damage(dax.health->damageEvent());
    HeavyPickUp* rock = MakeRock("Rock", {0, 41, 0});
    const engine::Ref<HeavyPickUp> kept = rock;
    rock->Release({0, 41, 10}, false);
    StepSeconds(1);
    EXPECT_EQ(damage.count(), GetParam().struck ? 1u : 0u);
    EXPECT_EQ(static_cast<bool>(kept), !GetParam().struck);  // passed on unbroken
}

INSTANTIATE_TEST_SUITE_P(FriendlyFire, HeavyPickUpPlayerHitTest,
                         ::testing::Values(PlayerHitCase{"Off", false, false},
                                           PlayerHitCase{"On", true, true}),
                         veyran::testing::CaseName());

// Neither picked up nor released, the rock is an ordinary falling body: contact with an enemy
// gives no damage and the floor does not break it.
TEST_F(HeavyPickUpTest, AnObjectAtRestMeetsThingsWithoutHarm) {
    MakeFloor();
    Enemy enemy = MakeEnemy("Enemy", {1.5f, 0, 1});
    EventRecorder damage(enemy.health->damageEvent());
    HeavyPickUp* rock = MakeRock("Rock", {1.5f, 3, 1});  // falls onto his head, then to the floor
    const engine::Ref<HeavyPickUp> keptRock = rock;
    StepSeconds(2);
    EXPECT_TRUE(keptRock);
    EXPECT_EQ(damage.count(), 0u);
}

// ---- end zones -------------------------------------------------------------------------------------

TEST_F(HeavyPickUpTest, AnEndZoneRunsTheOutcomeOfAnObjectsKindOnceForEachObject) {
    MakeFloor();
    int rocks = 0, planks = 0;
    engine::GameObject* zoneObject = engine::GameObject::Create("EndZone");
    auto* box = zoneObject->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({4, 2, 4});
    zoneObject->transform().SetPosition({0, 1, 10});
    auto* zone = zoneObject->AddComponent<HeavyPickup_EndZone>();
    zone->SetCollider(box);
    // The second Rock entry counts into `planks`, so if it were run, the zero and the one expected
    // of `planks` below would be off.
    zone->SetTriggerOutcomes({{HeavyPickUpType::Rock, {CountedTrigger("RockDelivered", rocks)}},
                              {HeavyPickUpType::Planks, {CountedTrigger("PlanksDelivered", planks)}},
                              {HeavyPickUpType::Rock, {CountedTrigger("Unreached", planks)}}});

    HeavyPickUp* rock = MakeRock("Rock", {0, kRockSize / 2, 10});
    const engine::Ref<HeavyPickUp> keptRock = rock;
    HeavyPickUp* pumpkins = MakeRock("Pumpkins", {1, kRockSize / 2, 10}, HeavyPickUpType::Pumpkins);
    StepFrames(3);
    EXPECT_EQ(rocks, 1);
    EXPECT_EQ(planks, 0);  // only the first outcome of a kind; none for pumpkins
    EXPECT_TRUE(zone->HasTriggered(rock));
    // An object of a kind without an outcome is marked as handled all the same.
    EXPECT_TRUE(zone->HasTriggered(pumpkins));

    // Out and back in: handled once for the zone's life. A new object of the same kind runs it again.
    rock->transform().SetPosition({0, kRockSize / 2, 20});
    StepFrames(2);
    rock->transform().SetPosition({0, kRockSize / 2, 10});
    StepFrames(2);
    EXPECT_EQ(rocks, 1);
    MakeRock("Planks", {-1, kRockSize / 2, 10}, HeavyPickUpType::Planks);
    MakeRock("Second rock", {0.5f, kRockSize / 2, 9}, HeavyPickUpType::Rock);
    StepFrames(2);
    EXPECT_EQ(planks, 1);
    EXPECT_EQ(rocks, 2);
    EXPECT_TRUE(keptRock);  // the zone never destroys
}

// The missing box is reported once, not on each of the three frames, and asking about a null
// object gives false.
TEST_F(HeavyPickUpTest, AnEndZoneWithoutItsBoxSaysSoOnce) {
    auto* zone = engine::GameObject::Create("EndZone")->AddComponent<HeavyPickup_EndZone>();
    StepFrames(3);
    EXPECT_FALSE(zone->HasTriggered(nullptr));
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "HeavyPickup_EndZone on \"EndZone\": it has no box collider"), 1);
}

}  // namespace
