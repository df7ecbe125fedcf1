/*
 * Flies straight and arced projectiles through a small simulated scene and checks what they
 * strike, what damage arrives, when shields turn them and when they disappear. The fixture lays a
 * floor, and its helpers place targets and shields and fire bolts. A test then steps simulated
 * time and reads the outcome from event recorders. Recorders are attached before the stepping that
 * should trigger them. Bolts are mostly held through engine::Ref, which tests false once the
 * projectile has been removed, so removal can be checked without touching a dead object. The arc
 * tests reuse the same scene with a different launcher.
 */
#include "combat/projectiles/projectile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/damage/damage_info.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/projectiles/projectile_arced.h"
#include "combat/projectiles/projectile_hit_damage.h"
#include "combat/projectiles/projectile_reflector.h"
#include "combat/projectiles/projectile_straight.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/actor/actor.h"
#include "player/multiplayer/multiplayer.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// False if a component is NaN or infinite, so a division by zero in the movement code shows up as
// a plain failure.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A floor on "Ground" and helpers for 1 m hitbox cubes and projectiles flying along +z.
class ProjectileTest : public veyran::testing::RuntimeTest {
protected:
    // The box is 1 m high and centred at y = -0.5, so its top face lies exactly at y = 0 and
    // heights in the tests are heights above the ground.
    void SetUp() override {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    }

    // A hittable cube with its own root (and actor) on `team`, centred at `position`.
    HitboxRoot* Target(const char* name, const Vector3& position, DamageTeam team) {
        // The default box is a 1 m cube, so a target at z = 5 occupies z = 4.5 to 5.5. Flight
        // times in the tests are measured to that near face.
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
        object->transform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>();
        HitboxRoot* root = object->AddComponent<HitboxRoot>();
        root->SetParentActor(object->AddComponent<Actor>());
        root->AssignDamageTeam(team);
        // The collider has to know its root, because hits are observed on the root's event and the
        // side is stored there too.
        object->AddComponent<HitboxCollider>()->SetRoot(root);
        return root;
    }

    // A shield cube that turns projectiles to `team`; it carries no hitbox of its own.
    engine::GameObject* Shield(const Vector3& position, DamageTeam team) {
        // The plate is 0.2 m thick along z, so a shield at z = 2 is met at z = 1.9 and left behind
        // at z = 2.1.
        engine::GameObject* object = engine::GameObject::Create("Shield");
        object->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
        object->transform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.2f});
        object->AddComponent<ProjectileReflector>()->SetNewDamageTeam(team);
        return object;
    }

    // A straight projectile dealing 2 points, fired along +z (or `heading`).
    Projectile_Straight* Shoot(const Vector3& from, DamageTeam team, float speed = 10,
                               const Vector3& heading = {0, 0, 1}, bool reflectable = false) {
        // Builds the bolt completely before firing it: speed, side, reflectability and the damage
        // component are set inside the creation batch, and Fire() runs only after the batch's
        // scope has closed. The bolt is therefore already in its fired state when the caller
        // attaches recorders, but it has not moved, since no frame is stepped here.
        engine::GameObject* object = engine::GameObject::Create("Bolt");
        object->transform().SetPositionAndRotation(from, engine::math::LookRotation(heading));
        Projectile_Straight* bolt = nullptr;
        {
            engine::CreationBatch batch(world());
            bolt = object->AddComponent<Projectile_Straight>();
            bolt->SetSpeed(speed);
            bolt->SetDamageTeam(team);
            bolt->SetCanBeReflected(reflectable);
            // Stored in the fixture as well, so a test can read the damage after a reflection has
            // changed it.
            damage = object->AddComponent<ProjectileHit_Damage>();
            damage->SetProjectile(bolt);
            damage->SetDamage(2);
            damage->SetForce(4);
        }
        bolt->Fire();
        return bolt;
    }

    // Belongs to the bolt from the latest Shoot() call, which overwrites it. It may be read only
    // while that bolt still exists.
    ProjectileHit_Damage* damage = nullptr;
};

// ---- sides ----------------------------------------------------------------------------------------

struct SideCase {
    const char* name;
    DamageTeam projectile;
    DamageTeam target;
    // Value given to the global friendly-fire setting before the shot.
    bool friendlyFire;
    // Whether the target is expected to be hurt; if not, the bolt must survive and fly on.
    bool strikes;
};

// Combines the scene helpers with one SideCase per run.
class ProjectileSideTest : public ProjectileTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(ProjectileSideTest, StrikesOnlyHitboxesItsSideMayHurtAndPassesThroughTheRest) {
    const SideCase& c = GetParam();
    // The setting is global, so each case writes it explicitly, including the cases that want it
    // off.
    Multiplayer::SetFriendlyFire(c.friendlyFire);
    HitboxRoot* root = Target("Target", {0, 0.5f, 5}, c.target);
    EventRecorder hits(root->hitEvent());
    engine::Ref<Projectile_Straight> bolt = Shoot({0, 0.5f, 0}, c.projectile);
    // At 10 m/s one second covers about 10 m. The near face at z = 4.5 is reached after roughly
    // 0.45 s, and a bolt that passes through ends well beyond the far face at 5.5.
    StepSeconds(1);
    if (c.strikes) {
        ASSERT_EQ(hits.count(), 1u);
        EXPECT_FLOAT_EQ(hits.last().amount, 2);  // no stat scales a projectile
        EXPECT_EQ(hits.last().damageTeam, c.projectile);
        EXPECT_NEAR(hits.last().force.z, 4, 1e-4f);  // along the flight
        EXPECT_FALSE(bolt);                          // removed by its hit
    } else {
        EXPECT_EQ(hits.count(), 0u);
        ASSERT_TRUE(bolt);
        EXPECT_GT(bolt->transform().position().z, 6);  // flew on through
    }
}

// The last two cases use the same pair of sides and differ only in the friendly-fire flag, which
// pins the changed outcome on that flag alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectileSideTest,
    ::testing::Values(SideCase{"EnemyBoltOnPlayer", DamageTeam::Enemy, DamageTeam::Player1, false, true},
                      SideCase{"PlayerBoltOnEnemy", DamageTeam::Player1, DamageTeam::Enemy, false, true},
                      SideCase{"PlayerBoltOnOwnSide", DamageTeam::Player1, DamageTeam::Player1, false, false},
                      SideCase{"PlayerBoltOnSecondPlayer", DamageTeam::Player1, DamageTeam::Player2, false,
                               false},
                      SideCase{"PlayerBoltOnSecondPlayerWithFriendlyFire", DamageTeam::Player1,
                               DamageTeam::Player2, true, true}),
    veyran::testing::CaseName());

TEST_F(ProjectileTest, ABoltStrikingTheGroundIsRemovedWithoutDamage) {
    HitboxRoot* root = Target("Behind", {0, 0.5f, 8}, DamageTeam::Player1);
    EventRecorder hits(root->hitEvent());
    // The heading is normalised to 45 degrees downward, about 7.1 m/s on each axis. From y = 2 the
    // bolt meets the floor near z = 2 after about 0.28 s, far short of the target at z = 8.
    engine::Ref<Projectile_Straight> bolt = Shoot({0, 2, 0}, DamageTeam::Enemy, 10, {0, -1, 1});
    EventRecorder<engine::RaycastHit> struck(bolt->projectileHitEvent());
    StepSeconds(1);
    ASSERT_EQ(struck.count(), 1u);
    // The recorded collider belongs to the floor, which outlives the bolt, so it can still be read
    // after the bolt is gone.
    EXPECT_EQ(struck.last().collider->gameObject().name(), "Floor");
    EXPECT_FALSE(bolt);
    EXPECT_EQ(hits.count(), 0u);
}

// Built by hand rather than with Shoot(), because that helper always fires.
TEST_F(ProjectileTest, AnUnfiredProjectileStandsStill) {
    engine::GameObject* object = engine::GameObject::Create("Held");
    object->transform().SetPosition({0, 1, 0});
    Projectile_Straight* bolt = object->AddComponent<Projectile_Straight>();
    StepSeconds(1);
    EXPECT_FALSE(bolt->fired());
    EXPECT_EQ(bolt->transform().position(), Vector3(0, 1, 0));
}

// ---- reflection -----------------------------------------------------------------------------------

TEST_F(ProjectileTest, AReflectedEnemyBoltFliesBackAtItsSourceFasterAndHarderForTheNewSide) {
    HitboxRoot* enemy = Target("Enemy", {0, 1, -3}, DamageTeam::Enemy);
    EventRecorder hits(enemy->hitEvent());
    engine::GameObject* thrower = engine::GameObject::Create("Thrower");
    thrower->transform().SetPosition({0, 0, -3});
    Shield({0, 1, 4}, DamageTeam::Player1);
    engine::Ref<Projectile_Straight> bolt = Shoot({0, 1, -1}, DamageTeam::Enemy, 10, {0, 0, 1}, true);
    // The source actor is set after firing but before the first step, so it is known by the time
    // the shield is reached. The thrower stands at y = 0, and aiming one unit above it gives y =
    // 1, the bolt's own height, hence a level return flight.
    bolt->InitializeActor(thrower->AddComponent<Actor>());
    EventRecorder<> reflections(bolt->reflectedEvent());
    StepSeconds(0.5f);  // reaches the shield at about 0.4 s
    ASSERT_EQ(reflections.count(), 1u);
    EXPECT_TRUE(bolt->reflected());
    EXPECT_EQ(bolt->damageTeam(), DamageTeam::Player1);
    // Speed and damage are both tripled: 10 becomes 30 and 2 becomes 6.
    EXPECT_FLOAT_EQ(bolt->speed(), 30);
    EXPECT_FLOAT_EQ(damage->damage(), 6);
    EXPECT_LT(bolt->transform().forward().z, -0.99f);  // aimed at one unit above the source
    // From the shield's face at z = 3.9 back to the enemy's near face at z = -2.5 is 6.4 m, about
    // 0.21 s at 30 m/s, so half a second is ample.
    StepSeconds(0.5f);
    ASSERT_EQ(hits.count(), 1u);  // the enemy's own bolt can hurt it now
    EXPECT_FLOAT_EQ(hits.last().amount, 6);
    EXPECT_EQ(hits.last().damageTeam, DamageTeam::Player1);
    EXPECT_EQ(reflections.count(), 1u);
}

// The shield's new side equals the bolt's side, so there is nothing to turn. The bolt covers about
// 5 m in half a second, and its unchanged speed shows that no reflection boost was applied.
TEST_F(ProjectileTest, AReflectorOfItsOwnSidePassesItThrough) {
    Shield({0, 1, 2}, DamageTeam::Enemy);
    engine::Ref<Projectile_Straight> bolt = Shoot({0, 1, 0}, DamageTeam::Enemy, 10, {0, 0, 1}, true);
    StepSeconds(0.5f);
    ASSERT_TRUE(bolt);
    EXPECT_FALSE(bolt->reflected());
    EXPECT_GT(bolt->transform().position().z, 4);
    EXPECT_FLOAT_EQ(bolt->speed(), 10);
}

// Here the sides do differ, and only the reflectable flag is off. The bolt then treats the shield
// as an ordinary obstacle: one hit event, no reflection, and removal.
TEST_F(ProjectileTest, ABoltThatCannotBeReflectedIsStoppedByAShield) {
    Shield({0, 1, 2}, DamageTeam::Player1);
    engine::Ref<Projectile_Straight> bolt = Shoot({0, 1, 0}, DamageTeam::Enemy, 10, {0, 0, 1}, false);
    EventRecorder<engine::RaycastHit> struck(bolt->projectileHitEvent());
    EventRecorder<> reflections(bolt->reflectedEvent());
    StepSeconds(0.5f);
    EXPECT_EQ(struck.count(), 1u);
    EXPECT_EQ(reflections.count(), 0u);
    EXPECT_FALSE(bolt);
}

// No actor is ever assigned to this bolt, so there is no source to aim at and the flight direction
// is simply reversed.
TEST_F(ProjectileTest, AReflectionWithoutASourceTurnsStraightBack) {
    Shield({0, 1, 2}, DamageTeam::Player1);
    engine::Ref<Projectile_Straight> bolt = Shoot({0, 1, 0}, DamageTeam::Enemy, 10, {0, 0, 1}, true);
    StepSeconds(0.5f);
    ASSERT_TRUE(bolt);
    EXPECT_LT(bolt->transform().forward().z, -0.999f);
    EXPECT_LT(bolt->transform().position().z, 2);
}

// ---- expiry and bad data ------------------------------------------------------------------------

TEST_F(ProjectileTest, AFiredProjectileExpiresAfterFifteenSecondsAndRunsItsEndTriggers) {
    GameEventData* ended = engine::Assets::Create<GameEventData>("BoltEnded");
    int sends = 0;
    GameEventManager::AddListener(ended,
                                  GameEventManager::Handler([&sends](const GameEventInfo&) { ++sends; }));
    // At 1 m/s and 30 m up, the bolt meets nothing in its 15 seconds, so only the time limit can
    // remove it.
    engine::Ref<Projectile_Straight> bolt = Shoot({0, 30, 0}, DamageTeam::Enemy, 1);
    bolt->SetTriggersOnDie({Corvo::Common::GameEvents::GameEventTrigger(ended)});
    // The two steps bracket the limit: 14.9 s is still before it, and 14.9 + 0.2 = 15.1 s is just
    // past it.
    StepSeconds(14.9f);
    ASSERT_TRUE(bolt);
    EXPECT_EQ(sends, 0);
    StepSeconds(0.2f);
    EXPECT_FALSE(bolt);
    EXPECT_EQ(sends, 1);
}

TEST_F(ProjectileTest, AZeroOrNonNumberSpeedIsReportedAndTheBoltStaysPutUntilItExpires) {
    for (const float speed : {0.0f, std::nanf("")}) {
        // Clearing on each pass keeps the error from the zero-speed bolt from satisfying the check
        // for the NaN one.
        log.Clear();
        engine::Ref<Projectile_Straight> bolt = Shoot({0, 1, 0}, DamageTeam::Enemy, speed);
        // Checked before any frame is stepped, so the report has to come while the bolt is being
        // set up or fired.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a positive number")) << speed;
        StepSeconds(1);
        ASSERT_TRUE(bolt);
        EXPECT_TRUE(Finite(bolt->transform().position()));
        EXPECT_EQ(bolt->transform().position(), Vector3(0, 1, 0));
        // Together with the first second this makes 16 s, past the 15 s lifetime, so a motionless
        // bolt does not linger.
        StepSeconds(15);
        EXPECT_FALSE(bolt);
    }
}

// The target's near face is at z = 0.5 - 0.5 = 0 and the bolt rests 0.05 m in front of it. With no
// distance travelled, the hit check must still reach that far ahead within a single frame.
TEST_F(ProjectileTest, AStillBoltStillStrikesWhatItTouches) {
    HitboxRoot* root = Target("Target", {0, 1, 0.5f}, DamageTeam::Player1);
    EventRecorder hits(root->hitEvent());
    Shoot({0, 1, -0.05f}, DamageTeam::Enemy, 0);
    StepFrames(1);
    EXPECT_EQ(hits.count(), 1u);
}

// ---- arcs -----------------------------------------------------------------------------------------

class ArcTest : public ProjectileTest {
protected:
    // Creates the projectile without firing it or starting an arc; each test does that itself. The
    // curve scales the drop from launch to landing height: with heights {5, 1} the height is 1 +
    // curve * 4, giving 5 at the start, 6 in the middle and 1 at the end.
    Projectile_Arced* Lob(float speed) {
        engine::GameObject* object = engine::GameObject::Create("Lob");
        object->transform().SetPosition({0, 5, 0});
        arced = object->AddComponent<Projectile_Arced>();
        arced->SetSpeed(speed);
        // Up from the launch height to 1 m above it at the middle, then down to the landing height.
        arced->SetArc(engine::AnimationCurve({{0, 1, 0, 0}, {0.5f, 1.25f, 0, 0}, {1, 0, -2, -2}}));
        arced->SetDamageTeam(DamageTeam::Enemy);
        return arced;
    }
    Projectile_Arced* arced = nullptr;
};

// The flight time is the distance over the speed, 20 / 10 = 2 s. The checks at 1.9 s and 2.04 s
// sit on either side of it. Heights come from the separate pair, not from the y of the two points,
// which is 0 here.
TEST_F(ArcTest, AnArcOfTwentyMetresAtTenMetresASecondLandsAfterTwoSeconds) {
    Lob(10)->StartArcRoutine({0, 0, 0}, {0, 0, 20}, {5, 1});
    EXPECT_TRUE(arced->arcRunning());
    StepSeconds(1);
    EXPECT_NEAR(arced->transform().position().z, 10, 0.25f);
    EXPECT_NEAR(arced->transform().position().y, 1 + 1.25f * 4, 0.1f);  // the curve's 1.25 at mid-flight
    StepSeconds(0.9f);
    EXPECT_TRUE(arced->arcRunning());
    StepSeconds(0.14f);
    EXPECT_FALSE(arced->arcRunning());
    EXPECT_NEAR(arced->transform().position().z, 20, 1e-3f);
    EXPECT_NEAR(arced->transform().position().y, 1, 1e-3f);  // the landing height
}

// With no distance the duration would be zero, so the landing happens inside the call itself, with
// no frame stepped. The projectile goes to the end point at the landing height, y = 1.
TEST_F(ArcTest, AnArcOfZeroLengthLandsAtOnce) {
    Lob(10)->StartArcRoutine({2, 0, 3}, {2, 0, 3}, {5, 1});
    EXPECT_FALSE(arced->arcRunning());
    const Vector3 at = arced->transform().position();
    EXPECT_TRUE(Finite(at));
    EXPECT_EQ(at, Vector3(2, 1, 3));
}

// A zero speed would give an endless flight time, so the arc is refused and the projectile keeps
// the position Lob() gave it.
TEST_F(ArcTest, AnArcWithoutSpeedIsReportedAndDoesNotStart) {
    Lob(0)->StartArcRoutine({0, 0, 0}, {0, 0, 20}, {5, 1});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the arc does not start"));
    EXPECT_FALSE(arced->arcRunning());
    StepSeconds(1);
    EXPECT_EQ(arced->transform().position(), Vector3(0, 5, 0));
}

TEST_F(ArcTest, AFiredArcStrikesAHitboxOnItsWayAndIsRemoved) {
    HitboxRoot* root = Target("Player", {0, 1.5f, 10}, DamageTeam::Player1);
    engine::Ref<Projectile_Arced> lob = Lob(10);
    EventRecorder<engine::RaycastHit> struck(lob->projectileHitEvent());
    lob->Fire();
    // Equal heights leave no drop for the curve to scale, so the flight is level at y = 1.5,
    // through the target's centre. Its near face at z = 9.5 is reached after about 0.95 s, before
    // the 2 s arc could end.
    lob->StartArcRoutine({0, 0, 0}, {0, 0, 20}, {1.5f, 1.5f});
    StepSeconds(1.5f);
    ASSERT_EQ(struck.count(), 1u);
    EXPECT_EQ(struck.last().collider->GetComponent<HitboxCollider>()->root(), root);
    EXPECT_FALSE(lob);
}

}  // namespace
