/*
 * Plays attacks on a simulated clock and checks what their timed steps do: moments that fire once,
 * previews that fire nothing, and hurtboxes that strike hitboxes inside a window of time. For
 * hurtboxes the fixture builds an attacker, Target() places cubes whose roots count their hits,
 * and Play() starts an attack around the attacker. After stepping past the end, tests read the hit
 * counts, the last damage and the sounds. Targets have to be placed before the window opens. Later
 * cases cover reflecting shields, which push the attacker back and can break off his attack, and
 * the scaling of a player's damage.
 */
#include "combat/attacks/attack_action_hurtbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action_event.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/projectiles/projectile_reflector.h"
#include "devtools/cheats.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_catalog.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "progression/economy/stats.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// ---- moment steps ---------------------------------------------------------------------------------

class CountingMoment : public AttackAction_Event {
public:
    int fired = 0;
    // No sampled time is negative, so -1 shows that no preview has arrived.
    float previewed = -1;
    void GUISampleTime(float time) override { previewed = time; }

protected:
    void TriggerEvent() override {
        // The base call has to stay: the moment test also reads eventTriggered(), which is the
        // base class's state and not the counter below.
        AttackAction_Event::TriggerEvent();
        ++fired;
    }
};

struct MomentCase {
    const char* name;
    float eventTime;  // seconds, in an attack of 0.5 s
    // An attack of 0.5 s fires moments from 0 up to, but not including, 0.5. A moment placed
    // exactly at the length is therefore expected to fire zero times.
    int fires;
};

class AttackMomentTest : public veyran::testing::RuntimeTest,
                         public ::testing::WithParamInterface<MomentCase> {};

TEST_P(AttackMomentTest, AMomentFiresOnceWhenTheAttackPassesItAndNeverPastTheLength) {
    const MomentCase& c = GetParam();
    const engine::Prefab* prefab =
        engine::Assets::Create<engine::Prefab>("Jab", [&c](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(0.5f);
            root.AddComponent<CountingMoment>()->SetEventTime(c.eventTime);
        });
    engine::GameObject* object = engine::Instantiate(*prefab);
    // No actor is needed, as the counting step does not use one.
    object->GetComponent<Attack>()->PlayAttack(nullptr);
    CountingMoment* step = object->GetComponent<CountingMoment>();
    if (c.eventTime == 0) {
        EXPECT_EQ(step->fired, 1);  // the first sample, inside PlayAttack
    }
    // Twice the attack's length, so a second or a late firing would show up in the count.
    StepSeconds(1);
    EXPECT_EQ(step->fired, c.fires);
    EXPECT_EQ(step->eventTriggered(), c.fires > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackMomentTest,
                         ::testing::Values(MomentCase{"AtTheStart", 0, 1}, MomentCase{"Midway", 0.23f, 1},
                                           MomentCase{"AtTheLength", 0.5f, 0},
                                           MomentCase{"PastTheLength", 0.7f, 0}),
                         veyran::testing::CaseName());

class AttackPreviewTest : public veyran::testing::RuntimeTest {};

TEST_F(AttackPreviewTest, APreviewReachesEveryStepWithoutFiringAnything) {
    const engine::Prefab* prefab =
        engine::Assets::Create<engine::Prefab>("Jab", [](engine::GameObject& root) {
            root.AddComponent<Attack>();
            root.AddComponent<CountingMoment>();
            engine::GameObject* child = engine::GameObject::Create("Deep");
            child->transform().SetParent(&root.transform(), false);
            child->AddComponent<CountingMoment>();
        });
    engine::GameObject* object = engine::Instantiate(*prefab);
    // The preview is asked for on an attack that was never played, and it has to reach the step on
    // the child as well as the one beside the Attack.
    object->GetComponent<Attack>()->GUISampleTime(0.25f);
    std::vector<CountingMoment*> steps;
    object->GetComponentsInChildren(steps);
    // GetComponentsInChildren also covers the object it is called on, which makes two steps: the
    // root's and the child's.
    ASSERT_EQ(steps.size(), 2u);
    for (const CountingMoment* step : steps) {
        EXPECT_FLOAT_EQ(step->previewed, 0.25f);
        EXPECT_EQ(step->fired, 0);
    }
}

// ---- hurtboxes ------------------------------------------------------------------------------------

// An attacker at the origin facing +z, and hitbox cubes to place around it. The attack lasts
// 0.5 s; its hurtbox is open from 0.1 to 0.3 s.
class HurtboxTest : public veyran::testing::RuntimeTest {
protected:
    static constexpr const char* kHit = "event:/Hit";
    static constexpr const char* kMiss = "event:/Miss";

    void SetUp() override {
        engine::AudioCatalog catalog;
        // Both sounds that Play() assigns are in the catalog before any attack can ask for them.
        catalog.events = {{kHit, 100}, {kMiss, 100}};
        engine::Audio::LoadCatalog(catalog);
        attackerObject = engine::GameObject::Create("Brute");
        engine::CreationBatch batch(world());
        attacker = attackerObject->AddComponent<Actor>();
        attackerHealth = attackerObject->AddComponent<Actor_HealthAndDeath>();
        // This root gets no collider, so no hurtbox can strike it by overlap. Tests listen to its
        // hit event to catch the knock-back from a shield.
        attackerRoot = attackerObject->AddComponent<HitboxRoot>();
        attackerRoot->SetParentActor(attacker);
        attackerRoot->AssignDamageTeam(DamageTeam::Enemy);
        attackerHealth->SetMaxHealth(100);
        attackerHealth->SetHitboxRoots(attackerRoot);
        std::vector<ActorBehaviour*> list{attackerHealth};
        // The two flags are read here and nowhere else, so a derived fixture has to set them
        // before it calls this SetUp.
        if (playerAttacker) list.push_back(attackerObject->AddComponent<Actor_Player>());
        if (withRunner) list.push_back(runner = attackerObject->AddComponent<Actor_Attack>());
        attacker->SetActorBehaviours(list);
    }

    // A root on `team` with one collider cube of `size` at `position` (more with Collider()).
    HitboxRoot* Target(const char* name, const Vector3& position, DamageTeam team = DamageTeam::Player1,
                       float size = 0.2f) {
        engine::GameObject* object = engine::GameObject::Create(name);
        HitboxRoot* root = object->AddComponent<HitboxRoot>();
        root->AssignDamageTeam(team);
        root->SetDirectionalModifier(1, 0);  // no shielded front: hits sound as hits
        // Only the cube is placed at the position. The root's own object stays where it was
        // created and is tied to the cube through SetRoot, not through the scene hierarchy.
        Collider(root, position, size);
        // Gives a target that is never struck an entry of 0, which is why the shape test filters
        // by count. An entry that already exists under the name keeps its value.
        hits.emplace(name, 0);
        // The listener keeps its own string, as the name pointer need not outlive this call.
        // Targets that share a name would share a counter, and `last` is overwritten by a hit on
        // any target.
        root->hitEvent().AddListener(
            DamageInfoEvent::Listener(root, [this, name = std::string(name)](const DamageInfo& info) {
                ++hits[name];
                last = info;
            }));
        return root;
    }

    engine::GameObject* Collider(HitboxRoot* root, const Vector3& position, float size = 0.2f) {
        // A world position on an object of its own, so one root can have several cubes in
        // different places. The object is returned so that a test can add more to it, such as a
        // reflector.
        engine::GameObject* object = engine::GameObject::Create("Collider");
        object->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
        object->transform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize({size, size, size});
        object->AddComponent<HitboxCollider>()->SetRoot(root);
        return object;
    }

    // Plays a 0.5 s attack whose hurtbox, at the attacker's origin with `scale`, the caller sets up.
    AttackAction_Hurtbox* Play(const Vector3& scale,
                               const std::function<void(AttackAction_Hurtbox&)>& setUp) {
        // The builder captures `scale` and `setUp` by reference, so it must not run after Play()
        // has returned. Instantiating the prefab below, inside this call, keeps to that.
        const engine::Prefab* prefab =
            engine::Assets::Create<engine::Prefab>("Swing", [&scale, &setUp](engine::GameObject& root) {
                Attack* attack = root.AddComponent<Attack>();
                attack->SetTimeMode(Attack::TimeMode::Fixed);
                attack->SetLength(0.5f);
                engine::GameObject* child = engine::GameObject::Create("Hurtbox");
                child->transform().SetParent(&root.transform(), false);
                // The child's scale sets the full size of the hurtbox, centred on the attacker:
                // {2, 2, 2} reaches 1 m in each direction, behind him as well as in front.
                child->transform().SetLocalScale(scale);
                AttackAction_Hurtbox* hurtbox = child->AddComponent<AttackAction_Hurtbox>();
                hurtbox->SetRange({0.1f, 0.3f});
                hurtbox->SetDamageAmount(3);
                hurtbox->SetDamageTeam(DamageTeam::Enemy);
                hurtbox->SetHitSound(kHit);
                hurtbox->SetMissSound(kMiss);
                // Runs after the defaults, so the caller can replace any of them, as the player
                // cases do with the damage team.
                setUp(*hurtbox);
            });
        engine::GameObject* object = engine::Instantiate(*prefab, attackerObject->transform().position());
        // Played directly and not through a runner, so the attack can't be cancelled by one. The
        // attacker passed here becomes the source of the damage.
        object->GetComponent<Attack>()->PlayAttack(attacker);
        // The instance outlasts its attack here, so tests may still read the hurtbox's state after
        // the window has closed.
        return object->GetComponentInChildren<AttackAction_Hurtbox>();
    }

    static size_t Played(const char* path) { return engine::Audio::InstancesOf(path).size(); }

    bool playerAttacker = false;
    bool withRunner = false;
    // Null unless withRunner was set before SetUp.
    Actor_Attack* runner = nullptr;
    engine::GameObject* attackerObject = nullptr;
    Actor* attacker = nullptr;
    Actor_HealthAndDeath* attackerHealth = nullptr;
    HitboxRoot* attackerRoot = nullptr;
    std::map<std::string, int> hits;
    DamageInfo last;
};

TEST_F(HurtboxTest, ASingleHitStrikesARootOnceAWindowAndDamageOverTimeEachColliderEachTick) {
    // Both cubes lie inside the volume and share a root. One hit in total shows that neither the
    // second cube nor the later samples of the window strike that root again.
    HitboxRoot* root = Target("Twins", {0, 0, 0.5f});
    Collider(root, {0.3f, 0, 0.5f});
    Play({2, 2, 2}, [](AttackAction_Hurtbox&) {});
    StepSeconds(1);
    EXPECT_EQ(hits["Twins"], 1);
    EXPECT_FLOAT_EQ(last.amount, 3);
    EXPECT_EQ(last.damageTeam, DamageTeam::Enemy);
    EXPECT_EQ(last.source.Get(), attacker);
    Play({2, 2, 2}, [](AttackAction_Hurtbox&) {});  // a second attack opens a new window
    StepSeconds(1);
    EXPECT_EQ(hits["Twins"], 2);

    hits["Twins"] = 0;
    // Ticks every 0.1 s from 0.1 s on: 0.1, 0.2 and 0.3 (within a frame) are three ticks of two hits.
    Play({2, 2, 2}, [](AttackAction_Hurtbox& h) {
        h.SetHurtboxType(AttackAction_Hurtbox::HurtboxType::DamageOverTime);
        h.SetDamageFrequency(0.1f);
    });
    StepSeconds(1);
    // The third tick falls on the closing edge of the window and may be lost to frame timing. Two
    // ticks on two cubes make at least 4 hits, and all three make 6.
    EXPECT_GE(hits["Twins"], 4);
    // Each tick strikes both cubes, so the count stays even however many ticks fit in.
    EXPECT_EQ(hits["Twins"] % 2, 0);
}

struct ShapeCase {
    const char* name;
    AttackAction_Hurtbox::HurtboxShape shape;
    std::set<std::string> struck;
};

class HurtboxShapeTest : public HurtboxTest, public ::testing::WithParamInterface<ShapeCase> {};

// The rounder shapes combine the volumes. "Cylinderish" takes what lies in both box and sphere,
// which drops "BoxCorner" (about 2.7 m out, against a radius of 2) and "Above" (1.8 m up, against
// a half height of 1). "Ringish" also drops what lies inside the inner sphere of 2 - 0.5 = 1.5 m,
// so "Centre" goes and "Rim" at 1.8 m stays.
TEST_P(HurtboxShapeTest, EachShapeStrikesWhatLiesInItsVolume) {
    // A 4 x 2 x 4 volume: box half extents (2, 1, 2), sphere radius 2, ring inner radius 1.5.
    Target("Centre", {0, 0, 0});
    Target("BoxCorner", {1.9f, 0, 1.9f});  // in the box, outside the sphere
    Target("Rim", {0, 0, 1.8f});           // in box and sphere, outside the inner sphere
    Target("Above", {0, 1.8f, 0});         // in the sphere, above the box
    Play({4, 2, 4}, [](AttackAction_Hurtbox& h) {
        h.SetShape(GetParam().shape);
        h.SetRingWidth(-0.5f);  // the width counts by its size
    });
    StepSeconds(1);
    std::set<std::string> struck;
    for (const auto& [name, count] : hits)
        if (count > 0) struck.insert(name);
    EXPECT_EQ(struck, GetParam().struck);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HurtboxShapeTest,
    ::testing::Values(
        ShapeCase{"Box", AttackAction_Hurtbox::HurtboxShape::Box, {"Centre", "BoxCorner", "Rim"}},
        ShapeCase{"Sphere", AttackAction_Hurtbox::HurtboxShape::Sphere, {"Centre", "Rim", "Above"}},
        ShapeCase{"Cylinderish", AttackAction_Hurtbox::HurtboxShape::Cylinderish, {"Centre", "Rim"}},
        ShapeCase{"Ringish", AttackAction_Hurtbox::HurtboxShape::Ringish, {"Rim"}}),
    veyran::testing::CaseName());

TEST_F(HurtboxTest, AHitboxFartherThanAReflectingShieldIsNotStruckAndANearerOneIs) {
    Target("Near", {0, 0, 1});
    Target("Far", {0, 0, 3});
    engine::GameObject* shield = engine::GameObject::Create("Shield");
    shield->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
    shield->transform().SetPosition({0.5f, 0, 2});
    // A reflector without a HitboxCollider or root, so it belongs to no side. It still shields
    // what lies farther from the attacker: its front face is at z = 1.9, between the targets at 1
    // and 3.
    shield->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.2f});
    shield->AddComponent<ProjectileReflector>();
    // The volume reaches 4 m forward and so covers both targets. Reach alone would not spare the
    // far one.
    Play({4, 2, 8}, [](AttackAction_Hurtbox&) {});
    StepSeconds(1);
    EXPECT_EQ(hits["Near"], 1);
    EXPECT_EQ(hits["Far"], 0);
}

TEST_F(HurtboxTest, StrikingOnlyItsOwnSideMakesNoContactSoTheMissSoundPlays) {
    Target("Ally", {0, 0, 0.5f}, DamageTeam::Enemy);
    engine::ParticleSystem* sparks =
        engine::GameObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
    AttackAction_Hurtbox* hurtbox = Play({2, 2, 2}, [sparks](AttackAction_Hurtbox& h) {
        h.SetCameraShake(AttackAction_Hurtbox::CameraShakeType::Always, 1);
        h.SetParticlesOnHit(sparks);
    });
    // Stops inside the window, which runs from 0.1 to 0.3 s. The miss sound must not have played
    // yet, since a contact could still follow until the window closes.
    StepSeconds(0.16f);
    EXPECT_TRUE(hurtbox->hurtboxEnabled());
    EXPECT_TRUE(hurtbox->cameraShakeTriggered());  // shaken on the window's first sample, struck or not
    EXPECT_EQ(Played(kMiss), 0u);
    StepSeconds(0.6f);
    EXPECT_EQ(hits["Ally"], 0);
    EXPECT_FALSE(hurtbox->contactMade());
    EXPECT_EQ(Played(kMiss), 1u);
    EXPECT_EQ(Played(kHit), 0u);

    // Stands behind the attacker, yet inside the volume, which extends 1 m to the back. The ally
    // is still there, so this attack meets both sides.
    Target("Foe", {0, 0, -0.5f});
    // Confirms that striking the ally played no particles, so the single play counted below
    // belongs to the foe.
    EXPECT_EQ(sparks->playCount(), 0);
    hurtbox = Play({2, 2, 2}, [sparks](AttackAction_Hurtbox& h) { h.SetParticlesOnHit(sparks); });
    StepSeconds(1);
    EXPECT_EQ(hits["Foe"], 1);
    EXPECT_EQ(sparks->playCount(), 1);
    EXPECT_TRUE(hurtbox->contactMade());
    EXPECT_EQ(Played(kHit), 1u);
    EXPECT_EQ(Played(kMiss), 1u);  // no second miss
}

TEST_F(HurtboxTest, StrikingAReflectingColliderOfAnotherSideKnocksTheAttackerBackWithoutDamage) {
    EventRecorder recoil(attackerRoot->hitEvent());
    // On the default team, Player1, while the hurtbox deals damage for Enemy. That difference is
    // what makes this a shield of another side.
    HitboxRoot* shieldRoot = Target("Shield", {0, 0, 1});
    engine::GameObject* shieldOwner = engine::GameObject::Create("Knight");
    shieldOwner->transform().SetPosition({0, 0, 1});
    shieldRoot->SetParentActor(shieldOwner->AddComponent<Actor>());
    // The attacker's root has no collider, so the shield's cube is the one HitboxCollider in the
    // world and back() finds it. With further targets this would depend on the order of the
    // search.
    engine::FindObjectsOfType<HitboxCollider>().back()->gameObject().AddComponent<ProjectileReflector>();
    Play({2, 2, 3}, [](AttackAction_Hurtbox&) {});
    StepSeconds(1);
    ASSERT_EQ(recoil.count(), 1u);
    EXPECT_FLOAT_EQ(recoil.last().amount, 0);
    // Shield and knight stand at z = 1 in front of the attacker at the origin, so the push points
    // along -z.
    EXPECT_NEAR(recoil.last().force.z, -AttackAction_Hurtbox::kReflectForce, 1e-3f);
    // The recoil carries the team of the shield's root and names its parent actor as the source,
    // as if the knight had struck back.
    EXPECT_EQ(recoil.last().damageTeam, DamageTeam::Player1);
    EXPECT_EQ(recoil.last().source.Get(), shieldRoot->parentActor());
    EXPECT_EQ(hits["Shield"], 1);  // the strike itself goes on
}

class HurtboxRunnerTest : public HurtboxTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which reads the flag when it assembles the attacker's
        // behaviours.
        withRunner = true;
        HurtboxTest::SetUp();
    }
};

TEST_F(HurtboxRunnerTest, AnInterruptibleAttackerThrownBackByAShieldLosesHisAttackCleanly) {
    HitboxRoot* shield = Target("Shield", {0, 0, 6});  // its own cube stands out of reach
    // The reflector sits on a second cube of the same root, 1 m away and within the 1.5 m reach of
    // the swing. The cube at 6 m takes no part.
    Collider(shield, {0, 0, 1})->AddComponent<ProjectileReflector>();
    // Built here and not with Play(), because the attack has to be started by the runner for the
    // knock-back to cancel it.
    const engine::Prefab* swing =
        engine::Assets::Create<engine::Prefab>("Swing", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(0.5f);
            engine::GameObject* child = engine::GameObject::Create("Hurtbox");
            child->transform().SetParent(&root.transform(), false);
            child->transform().SetLocalScale({3, 2, 3});
            AttackAction_Hurtbox* hurtbox = child->AddComponent<AttackAction_Hurtbox>();
            hurtbox->SetRange({0.1f, 0.3f});
            hurtbox->SetDamageTeam(DamageTeam::Enemy);
        });
    StepSeconds(0.6f);  // a fresh health counts as just damaged: past its stagger time
    EventRecorder cancels(runner->attackCancelEvent());
    EventRecorder recoil(attackerRoot->hitEvent());
    runner->StartAttack(swing);
    ASSERT_TRUE(runner->attacking());
    StepSeconds(1);
    // One recoil although the window spans 0.2 s: the attack is cancelled by the first one.
    EXPECT_EQ(recoil.count(), 1u);
    EXPECT_EQ(cancels.count(), 1u);  // the shield's knock-back broke the swing off
    EXPECT_FALSE(runner->attacking());
    EXPECT_EQ(hits["Shield"], 1);  // the strike that met the shield still lands
}

struct PlayerScaleCase {
    const char* name;
    int power;
    // Both ends are equal and lie outside 0 to 1, so a crit is either ruled out (-1) or certain
    // (2), and the expected amounts do not depend on chance.
    engine::Vector2 critRange;
    bool godMode;
    float amount;  // of a 3-point hurtbox
    bool crit;
};

class PlayerHurtboxTest : public HurtboxTest, public ::testing::WithParamInterface<PlayerScaleCase> {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that Actor_Player is among the attacker's behaviours when
        // they are handed over.
        playerAttacker = true;
        HurtboxTest::SetUp();
    }
};

TEST_P(PlayerHurtboxTest, APlayersHitScalesWithPowerCritsAndGodMode) {
    const PlayerScaleCase& c = GetParam();
    // Power and the one-blow mode are set through static calls and not on the attacker. Each case
    // sets both, so it does not depend on what an earlier case left behind.
    Stats::SetStatValue(StatType::Power, c.power);
    Cheats::SetOneBlowMode(c.godMode);
    Target("Foe", {0, 0, 0.5f}, DamageTeam::Enemy);
    Play({2, 2, 2}, [&c](AttackAction_Hurtbox& h) {
        // Replaces the Enemy team from Play(), as the target is on the Enemy side here and would
        // otherwise count as an ally.
        h.SetDamageTeam(DamageTeam::Player1);
        h.SetCritChanceRange(c.critRange);
    });
    StepSeconds(1);
    // If nothing was struck, `last` would still hold its default values, and the checks below
    // would say nothing about scaling.
    ASSERT_EQ(hits["Foe"], 1);
    EXPECT_FLOAT_EQ(last.amount, c.amount);
    EXPECT_EQ(last.crit, c.crit);
}

// Worked from the hurtbox's 3 points: full power gives 15, a factor of 5. The 18 at half power
// fits a factor of 3, midway between 1 and 5, doubled by the crit: 3 x 3 x 2. The one-blow mode
// multiplies by 10000 and gives 30000.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerHurtboxTest,
    ::testing::Values(PlayerScaleCase{"NoPowerNoCrit", 0, {-1, -1}, false, 3, false},
                      PlayerScaleCase{"FullPower", Stats::kMaxStatValue, {-1, -1}, false, 15, false},
                      PlayerScaleCase{"HalfPowerCrit", Stats::kMaxStatValue / 2, {2, 2}, false, 18, true},
                      PlayerScaleCase{"GodMode", 0, {-1, -1}, true, 30000, false}),
    veyran::testing::CaseName());

}  // namespace
