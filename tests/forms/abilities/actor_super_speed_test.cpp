/*
 * Exercises an ability that charges while its button is held, starts a run once the charge passes
 * 1, and ends it on release, on a wall, on damage or when another state refuses it. The main
 * fixture assembles a character by hand, writes straight into its input and steps whole frames;
 * results are read from the ability's state, the rim colour group, the actor's gates and event
 * recorders. Parameterised fixtures derive from it and run one body over named cases. The last
 * fixture builds the complete hero and plays it from the keyboard. Button and stick changes need a
 * stepped frame to show, while hits, removal and form changes are partly checked before the next
 * one.
 */
#include "forms/abilities/actor_super_speed.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "combat/attacks/attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "content/forms/form_assets.h"
#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_gate.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "forms/ability_objects/super_speed_collidable.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/actor_water.h"
#include "player/actor/water_zone.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "player/movement/character_world.h"
#include "player/traversal/actor_rail_grind.h"
#include "player/traversal/grind_rail.h"
#include "presentation/effects/actor_rim_color.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using State = Actor_SuperSpeed::SuperSpeedState;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// 0.04 of charge a frame: past 1 after half a second held, in the 25th or 26th frame as the sum of
// the frames rounds; never before the 25th.
constexpr int kFramesNotYetCharged = 24;

// The speed form on a floor, facing +z: its own (unpolled) input, a health with its own hitbox on
// the player's side, the owners of what refuses a charge (conversation, dodge, teleport, attacks,
// water through a detector), a rail grind, the rim colour writer, super speed and the form's
// movement control read against a heading left unturned.
class SuperSpeedTest : public movement_test::CharacterWorld {
public:
    SuperSpeedTest() {
        Floor();
        // The callback fills the object and reports its behaviours through `list`. Parts that are
        // not behaviours, such as the hitbox root and the capsule, are wired by hand and stay out
        // of the list. The pointers kept here are what the tests use to reach single components.
        hero =
            MakeCharacter({0, 0, 0}, [this](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
                const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
                character = sets.character;
                list.push_back(sets.input);
                Actor* actor = object.GetComponent<Actor>();
                auto* root = object.AddComponent<HitboxRoot>();
                root->SetParentActor(actor);
                root->AssignDamageTeam(DamageTeam::Player1);
                engine::GameObject* body = engine::GameObject::Create("Hero Hitbox");
                body->transform().SetParent(&object.transform(), false);
                body->SetLayer(Layer("Hitbox"));
                // Height 2 about a centre at 1 covers him from 0 to 2 above his origin. As a
                // trigger the capsule can be hit without pushing against walls or the floor.
                auto* capsule = body->AddComponent<engine::CapsuleCollider>();
                capsule->SetRadius(0.4f);
                capsule->SetHeight(2);
                capsule->SetCenter({0, 1, 0});
                capsule->SetIsTrigger(true);
                ownHitbox = body->AddComponent<HitboxCollider>();
                ownHitbox->SetRoot(root);
                list.push_back(health = object.AddComponent<Actor_HealthAndDeath>());
                // This link carries a hit from the collider over the root to the health, which
                // TakeAHit() depends on.
                health->SetHitboxRoots(root);
                list.push_back(conversation = object.AddComponent<Actor_Conversation>());
                list.push_back(dodge = object.AddComponent<Actor_Dodge>());
                list.push_back(teleport = object.AddComponent<Actor_Teleport>());
                list.push_back(runner = object.AddComponent<Actor_Attack>());
                list.push_back(veyran::content::AddTriggerDetector(object));
                list.push_back(object.AddComponent<Actor_Water>());
                list.push_back(grind = object.AddComponent<Actor_RailGrind>());
                grind->SetMinGrindSpeed(12);
                grind->SetMaxGrindSpeed(18);
                list.push_back(rim = object.AddComponent<Actor_RimColor>());
                list.push_back(superSpeed = object.AddComponent<Actor_SuperSpeed>());
                superSpeed->SetSuperSpeedRim(kRimColor, 2.5f);
                list.push_back(control = object.AddComponent<Actor_ZipwingMovementControl>());
            });
        // With the heading unturned, Stick(0, 1) runs him along +z, so the tests can measure a run
        // by `position().z` alone.
        control->OverrideYawRotator(&engine::GameObject::Create("Camera Heading")->transform());
        StepFrames(5);
    }
    // Resets the runtime in the destructor body, while this class's members still exist. Left to
    // the base class, it would go after `hero` and the other members had been destroyed.
    ~SuperSpeedTest() override { runtime.reset(); }

    // Ability 1 goes down in the next frame and stays held.
    void Hold() {
        // The frame stepped here already charges. A test that wants 24 charged frames therefore
        // steps 23 more after Hold().
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
        character->alienAbility1.UpdateButton(true);  // held on, past its down edge
    }
    void LetGo() {
        // The release is read in the frame stepped next, so callers can check the end of a run as
        // soon as this returns.
        character->alienAbility1.UpdateButton(false);
        StepFrames(1);
    }
    // Holds until super speed has begun: its first frame is the one just stepped.
    void ReachSuperSpeed() {
        Hold();
        // The charge passes 1 in the 26th held frame at the latest and Hold() has used one, so 30
        // more are enough. A fatal assertion leaves just this helper, and the calling test would
        // go on after it.
        ASSERT_GT(StepUntil([&] { return superSpeed->superSpeedState() == State::Tier1; }, 30), 0);
    }
    void Stick(float x, float y) { character->moveAxis.SetAxisRaw({x, y}); }
    bool Glows() const { return rim->rimColorChangeGroup().GetRimColor() != nullptr; }
    bool GateHolds() const { return hero.actor->gates().Holds(GateState::SuperSpeeding); }
    // For the case tables, which reach the world from outside.
    void Wait(float seconds) { StepSeconds(seconds); }
    void Frames(int frames) { StepFrames(frames); }

    // A hitbox of another actor on the enemies' side, a trigger on "Hitbox" at `centre`.
    HitboxRoot* EnemyHitbox(const Vector3& centre) {
        // The object carries no actor: the root's team and its hit event are what the tests need.
        // A box 0.6 deep centred at z 0.9 has its near face at 0.6, close in front of a hero
        // standing at the origin.
        engine::GameObject* object = engine::GameObject::Create("Enemy Hitbox");
        object->SetLayer(Layer("Hitbox"));
        object->transform().SetPosition(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 2, 0.6f});
        box->SetIsTrigger(true);
        auto* root = object->AddComponent<HitboxRoot>();
        root->AssignDamageTeam(DamageTeam::Enemy);
        object->AddComponent<HitboxCollider>()->SetRoot(root);
        return root;
    }
    // A hit on his own hitbox from the enemies' side.
    void TakeAHit() {
        // Goes in through the hitbox instead of calling the ability, so the way from the collider
        // to the health and on to its listeners is covered too. The effect is immediate; no frame
        // is stepped here.
        DamageInfo hit;
        hit.amount = 1;
        hit.damageTeam = DamageTeam::Enemy;
        ownHitbox->Hit(hit);
    }

    inline static const engine::Color kRimColor{0.1f, 0.5f, 1, 1};

    movement_test::Character hero;
    // These point at components that live on the hero's object and own nothing. They are set while
    // the constructor's callback runs.
    InputSystem_Character* character = nullptr;
    HitboxCollider* ownHitbox = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_Attack* runner = nullptr;
    Actor_RailGrind* grind = nullptr;
    Actor_RimColor* rim = nullptr;
    Actor_SuperSpeed* superSpeed = nullptr;
    Actor_ZipwingMovementControl* control = nullptr;
};

// ---- charging and running ---------------------------------------------------------------------------

TEST_F(SuperSpeedTest, HoldingPastHalfASecondGlowsAndRunsLettingGoEndsItAtOnce) {
    EventRecorder began(superSpeed->beginChargeEvent());
    EventRecorder ready(superSpeed->chargeReadyEvent());
    Hold();
    EXPECT_EQ(began.count(), 1u);
    // One frame from Hold() and 23 here make 24, and 24 * 0.04 = 0.96, still short of 1.
    StepFrames(kFramesNotYetCharged - 1);
    EXPECT_NEAR(superSpeed->chargeLevel(), 0.96f, 1e-4f);
    EXPECT_EQ(superSpeed->superSpeedState(), State::None);
    EXPECT_FALSE(Glows());
    // Two frames, because rounding decides whether the sum passes 1 in the 25th or in the 26th.
    StepFrames(2);
    EXPECT_EQ(superSpeed->superSpeedState(), State::Tier1);
    EXPECT_TRUE(GateHolds());
    EXPECT_EQ(ready.count(), 1u);
    EXPECT_EQ(began.count(), 1u);
    const RimColorChange* glow = rim->rimColorChangeGroup().GetRimColor();
    ASSERT_NE(glow, nullptr);
    // Glows() is satisfied by whatever rim colour is in force, so this makes sure the colour shown
    // is the ability's own request.
    EXPECT_EQ(glow, superSpeed->rimColorChange());
    EXPECT_EQ(glow->tag(), "Super Speed");
    EXPECT_EQ(glow->priorityLevel(), RimColorChangePriorityLevel::SuperSpeed);
    EXPECT_EQ(glow->color(), kRimColor);
    EXPECT_FLOAT_EQ(glow->amount(), 2.5f);

    // The movement control runs him at super speed; the charge rests at 2.
    Stick(0, 1);
    // Half a second is 25 frames, enough to lift the charge from about 1.04 past 2, where it has
    // to stop. At 30 m/s he would cover 15 units in that time; the bound of 12 leaves room for
    // getting up to speed.
    StepSeconds(0.5f);
    EXPECT_GT(hero.position().z, 12) << "30 m/s for half a second";
    EXPECT_FLOAT_EQ(superSpeed->chargeLevel(), Actor_SuperSpeed::kMaxCharge);
    EXPECT_EQ(ready.count(), 1u) << "raised once per run";

    LetGo();
    EXPECT_EQ(superSpeed->superSpeedState(), State::None);
    EXPECT_FALSE(GateHolds());
    EXPECT_FALSE(Glows());
    EXPECT_EQ(superSpeed->rimColorChange(), nullptr);

    // Again from nothing: another half second.
    Hold();
    EXPECT_EQ(began.count(), 2u);
    // The same 24 frames must fall short again. Had something of the earlier charge of 2 been
    // kept, the run would start sooner than this.
    StepFrames(kFramesNotYetCharged - 1);
    EXPECT_EQ(superSpeed->superSpeedState(), State::None);
    StepFrames(2);
    EXPECT_EQ(superSpeed->superSpeedState(), State::Tier1);
    EXPECT_EQ(ready.count(), 2u);
}

// googletest needs parameter names that are unique within a suite and made of letters, digits or
// underscores, so keep `name` to a single word.
struct FrontCase {
    std::string name;
    bool wall;  // a wall on "Ground"; else another actor's hitbox
};

class SuperSpeedFrontTest : public SuperSpeedTest, public ::testing::WithParamInterface<FrontCase> {};

// Standing before a wall he cannot charge; before an enemy he charges, and from his first frame at
// super speed strikes it every frame it stays in front, without failing. His own hitbox, inside the
// front cast, is never in front.
TEST_P(SuperSpeedFrontTest, AWallAheadStopsTheChargeAnEnemyAheadIsStruckEveryFrame) {
    HitboxRoot* enemy = nullptr;
    if (GetParam().wall)
        Box("Wall", {0, 1.5f, 0.9f}, {4, 3, 0.4f});
    else
        enemy = EnemyHitbox({0, 1, 0.9f});
    std::vector<DamageInfo> hits;
    if (enemy) enemy->hitEvent().AddListener([&hits](DamageInfo hit) { hits.push_back(hit); });
    EventRecorder failed(superSpeed->failSuperSpeedEvent());
    // Both cases report a collider ahead, so what differs below is how the ability reacts to it,
    // not whether it notices it.
    EXPECT_NE(superSpeed->FrontBlockedByCollider(), nullptr);

    Hold();
    int atSuperSpeed = 0;  // frames stepped at super speed, each of which strikes
    // Stepping one frame at a time lets the frames at super speed be counted, a true comparison
    // adding 1. That count is later matched against the number of hits, so a frame with two
    // strikes or none would show.
    for (int frame = 0; frame < 50; ++frame) {
        StepFrames(1);
        atSuperSpeed += superSpeed->superSpeedState() == State::Tier1;
    }
    if (GetParam().wall) {
        EXPECT_EQ(superSpeed->chargeLevel(), 0);
        EXPECT_EQ(superSpeed->superSpeedState(), State::None);
        return;
    }
    EXPECT_EQ(superSpeed->superSpeedState(), State::Tier1);
    EXPECT_EQ(failed.count(), 0u);
    // With one frame from Hold(), the 26th held frame is the 25th of this loop. The run then
    // covers at least 26 of the 50 frames, one more than asked for here.
    ASSERT_GE(atSuperSpeed, 25);
    ASSERT_EQ(hits.size(), static_cast<size_t>(atSuperSpeed));
    const DamageInfo& hit = hits.back();
    EXPECT_FLOAT_EQ(hit.amount, 3);
    EXPECT_EQ(hit.damageType, DamageType::Physical);
    EXPECT_EQ(hit.damageTeam, DamageTeam::Player1);
    EXPECT_EQ(hit.source.Get(), hero.actor);
    // He faces +z, so the whole push of 20 lies on z and nothing on x.
    EXPECT_NEAR(hit.force.z, 20, 1e-3f);
    EXPECT_NEAR(hit.force.x, 0, 1e-3f);
    EXPECT_FALSE(hit.crit);
}

INSTANTIATE_TEST_SUITE_P(Fronts, SuperSpeedFrontTest,
                         ::testing::Values(FrontCase{"Wall", true}, FrontCase{"Enemy", false}),
                         veyran::testing::CaseName());

struct WallCase {
    std::string name;
    bool collidable;
};

class SuperSpeedWallTest : public SuperSpeedTest, public ::testing::WithParamInterface<WallCase> {};

// Running into a wall at super speed ends the run; a collidable wall breaks on the way: its burst
// is left behind playing, the wall goes and its triggers run.
TEST_P(SuperSpeedWallTest, RunningIntoAWallEndsTheRunAndBreaksACollidable) {
    // The near face stands at z 7.8, far enough away for him to charge on the spot. The stick is
    // pushed once the run has begun; at 30 m/s the distance takes about 13 frames, well within the
    // 50 allowed below.
    engine::BoxCollider* wall = Box("Fence", {0, 1.5f, 8}, {4, 3, 0.4f});
    // The reference turns false once the object is destroyed, so it can still be asked after the
    // wall has gone, unlike the plain `wall` pointer.
    engine::Ref<engine::GameObject> fence(&wall->gameObject());
    veyran::testing::GameEventRecorder impacts("Fence Broken");
    engine::Ref<engine::ParticleSystem> burst;
    if (GetParam().collidable) {
        auto* collidable = wall->gameObject().AddComponent<SuperSpeedCollidable>();
        engine::GameObject* particles = engine::GameObject::Create("Fence Burst");
        // The burst starts as a child of the wall that is about to be destroyed. It can outlast
        // the wall only by being detached first, which the check for a null parent below confirms.
        particles->transform().SetParent(&wall->transform(), false);
        burst = particles->AddComponent<engine::ParticleSystem>();
        collidable->SetDestroyParticles(burst.Get());
        collidable->SetDestroyObject(&wall->gameObject());
        collidable->SetTriggersOnImpact({impacts.Send()});
    }
    EventRecorder failed(superSpeed->failSuperSpeedEvent());
    ReachSuperSpeed();
    Stick(0, 1);
    ASSERT_GT(StepUntil([&] { return failed.count() > 0; }, 50), 0) << "never ran into it";
    EXPECT_EQ(failed.count(), 1u);
    EXPECT_FALSE(Glows());
    EXPECT_EQ(superSpeed->chargeLevel(), 0);
    // The glow and the charge are gone in the very frame that raises the failure. The state and
    // the gate are looked at one frame later.
    StepFrames(1);
    EXPECT_EQ(superSpeed->superSpeedState(), State::None);
    EXPECT_FALSE(GateHolds());
    EXPECT_GT(hero.position().z, 5) << "he ran up to it";

    if (!GetParam().collidable) {
        EXPECT_TRUE(fence);
        EXPECT_EQ(impacts.count(), 0u);
        return;
    }
    EXPECT_FALSE(fence);
    EXPECT_EQ(impacts.count(), 1u);
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(burst->transform().parent(), nullptr);
    // The extra 0.1 seconds are five frames of slack after the burst's time is up.
    StepSeconds(SuperSpeedCollidable::kParticlesSeconds + 0.1f);
    EXPECT_FALSE(burst);
}

INSTANTIATE_TEST_SUITE_P(Walls, SuperSpeedWallTest,
                         ::testing::Values(WallCase{"Plain", false}, WallCase{"Collidable", true}),
                         veyran::testing::CaseName());

TEST_F(SuperSpeedTest, DamageEndsARunButNotACharge) {
    EventRecorder failed(superSpeed->failSuperSpeedEvent());
    Hold();
    // One frame from Hold() and nine here give 10 * 0.04 = 0.4, a charge well under way when the
    // hit lands.
    StepFrames(9);
    TakeAHit();
    EXPECT_NEAR(superSpeed->chargeLevel(), 0.4f, 1e-4f);
    // This brings the held frames to 26, enough for a charge that was never interrupted. Had the
    // hit set it back to 0, these 16 frames would give just 0.64.
    StepFrames(16);
    ASSERT_EQ(superSpeed->superSpeedState(), State::Tier1) << "the charge went on through the hit";
    EXPECT_EQ(failed.count(), 0u);

    TakeAHit();
    // The failure is raised within the hit itself, before another frame is stepped.
    EXPECT_EQ(failed.count(), 1u);
    EXPECT_FALSE(Glows());
    StepFrames(1);
    EXPECT_EQ(superSpeed->superSpeedState(), State::None);
    // Counting the frame just stepped, at most 24 frames have charged since the hit, or 0.96. The
    // button was never let go, so no new press is needed for this second charge.
    StepFrames(kFramesNotYetCharged - 1);
    EXPECT_EQ(superSpeed->superSpeedState(), State::None);
    StepFrames(2);
    EXPECT_EQ(superSpeed->superSpeedState(), State::Tier1) << "held on, it charges again from 0";
}

// On a rail nothing ahead is tested: an enemy's hitbox on the rail is passed untouched.
TEST_F(SuperSpeedTest, WhileGrindingARailNothingAheadIsStruck) {
    engine::GameObject* rail = engine::GameObject::Create("Rail");
    std::vector<Vector3> vertices;
    for (int z = -10; z <= 40; ++z) vertices.emplace_back(3, 2, static_cast<float>(z));
    rail->AddComponent<engine::PathComponent>()->SetPath(engine::BezierPath::FromVertices(vertices));
    rail->AddComponent<GrindRail>();
    // Half a unit above the rail, which runs at height 2, so that he drops onto it and the grind
    // begins by itself.
    hero.object->transform().SetPosition({3, 2.5f, 0});
    // He has to be at super speed before he gets here. Charging takes about half a second, in
    // which the top grind speed of 18 covers some 9 units, so z 16 is still ahead of him. The box
    // spans heights 2 to 4, where a rider on the rail has his body.
    HitboxRoot* enemy = EnemyHitbox({3, 3, 16});
    int hits = 0;
    enemy->hitEvent().AddListener([&hits](DamageInfo) { ++hits; });
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 20), 0);
    ReachSuperSpeed();
    // Checked again after the charge: off the rail he could miss the enemy for another reason, and
    // a count of 0 hits would prove nothing.
    ASSERT_TRUE(grind->grinding());
    // The enemy's far face is at 16.3, so beyond 18 he has passed it. At the slowest grind speed
    // of 12 the 18 units take 75 frames, well below the limit.
    ASSERT_GT(StepUntil([&] { return hero.position().z > 18; }, 200), 0) << "never passed the enemy";
    EXPECT_TRUE(grind->grinding());
    EXPECT_EQ(superSpeed->superSpeedState(), State::Tier1);
    EXPECT_EQ(hits, 0);
}

// ---- what refuses it --------------------------------------------------------------------------------

struct GateCase {
    // Holding is a separate step because a teleport has to be kept going, while for the other
    // states it is enough to let time pass.
    std::string name;
    std::function<void(SuperSpeedTest&)> enter;                // through the state's owner
    std::function<void(SuperSpeedTest&, float seconds)> hold;  // keeps the state that long
    std::function<void(SuperSpeedTest&)> leave;
};

class SuperSpeedGateTest : public SuperSpeedTest, public ::testing::WithParamInterface<GateCase> {};

// The state drops a run in the next frame, refuses a charge while it lasts, and once it ends the
// button still held charges again.
TEST_P(SuperSpeedGateTest, TheStateDropsARunAndRefusesAChargeUntilItEnds) {
    const GateCase& c = GetParam();
    ReachSuperSpeed();
    c.enter(*this);
    StepFrames(1);
    EXPECT_EQ(superSpeed->superSpeedState(), State::None);
    EXPECT_FALSE(Glows());
    EXPECT_FALSE(superSpeed->CanSuperSpeed());
    // 0.7 seconds are 35 frames, more than a full charge needs, so a level of 0 at the end means
    // the charge was refused and not merely slow.
    c.hold(*this, 0.7f);
    EXPECT_EQ(superSpeed->chargeLevel(), 0);
    EXPECT_EQ(superSpeed->superSpeedState(), State::None);

    c.leave(*this);
    character->alienAbility1.UpdateButton(true);  // held through it all
    // 30 frames, a few more than the 26 a charge from 0 may take.
    StepSeconds(0.6f);
    EXPECT_EQ(superSpeed->superSpeedState(), State::Tier1);
    EXPECT_TRUE(Glows());
}

const auto kWait = [](SuperSpeedTest& t, float seconds) { t.Wait(seconds); };

INSTANTIATE_TEST_SUITE_P(
    States, SuperSpeedGateTest,
    ::testing::Values(
        GateCase{"InAConversation",
                 [](SuperSpeedTest& t) { veyran::testing::SetConversing(*t.conversation, true); }, kWait,
                 [](SuperSpeedTest& t) { veyran::testing::SetConversing(*t.conversation, false); }},
        GateCase{"Dead", [](SuperSpeedTest& t) { veyran::testing::SetDead(*t.health, true); }, kWait,
                 [](SuperSpeedTest& t) { veyran::testing::SetDead(*t.health, false); }},
        GateCase{"Teleporting", [](SuperSpeedTest& t) { veyran::testing::StartTeleport(*t.teleport); },
                 [](SuperSpeedTest& t, float s) { veyran::testing::KeepTeleporting(*t.teleport, s); },
                 [](SuperSpeedTest& t) { veyran::testing::FinishTeleport(*t.teleport); }},
        GateCase{"Dodging", [](SuperSpeedTest& t) { veyran::testing::StartDodge(*t.dodge, 2); }, kWait,
                 [](SuperSpeedTest& t) { veyran::testing::FinishDodge(*t.dodge); }},
        GateCase{"Attacking",
                 [](SuperSpeedTest& t) {
                     t.runner->StartAttack(
                         engine::Assets::Create<engine::Prefab>("Long Swing", [](engine::GameObject& root) {
                             Attack* attack = root.AddComponent<Attack>();
                             // The attack must still be running when the hold is over, so its
                             // length is well above those 0.7 seconds. Cancelling it in the leave
                             // step is what ends the state.
                             attack->SetTimeMode(Attack::TimeMode::Fixed);
                             attack->SetLength(3);
                         }));
                 },
                 kWait, [](SuperSpeedTest& t) { t.runner->CancelCurrentAttack(); }},
        GateCase{"InWater",
                 [](SuperSpeedTest& t) {
                     engine::GameObject* pool = engine::GameObject::Create("Pool");
                     pool->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
                     // Centred on him and 6 wide, the pool reaches 3 units to either side. The
                     // move to (10, 0, 10) in the leave step therefore puts him clear of it.
                     pool->transform().SetPosition(t.hero.position());
                     auto* box = pool->AddComponent<engine::BoxCollider>();
                     box->SetIsTrigger(true);
                     box->SetSize({6, 4, 6});
                     pool->AddComponent<WaterZone>();
                     t.Frames(1);  // the detector finds it in the next frame
                 },
                 kWait,
                 [](SuperSpeedTest& t) {
                     t.hero.object->transform().SetPosition({10, 0, 10});  // out of the pool
                     t.Frames(2);
                 }}),
    veyran::testing::CaseName());

// ---- its requests end with it -----------------------------------------------------------------------

TEST_F(SuperSpeedTest, TakenOffTheActorMidRunTheGlowAndTheStateGoWithIt) {
    ReachSuperSpeed();
    Stick(0, 1);
    StepFrames(3);
    // The checks up to the gate come before another frame, so the removal itself has to withdraw
    // the glow and the state. `superSpeed` is still read afterwards: taking a behaviour off the
    // actor does not destroy it at once.
    hero.actor->RemoveBehaviours({superSpeed});
    EXPECT_FALSE(Glows());
    EXPECT_EQ(superSpeed->rimColorChange(), nullptr);
    EXPECT_FALSE(GateHolds());
    StepFrames(1);
    // The stick is still pushed forward, so he keeps moving, now at 6 instead of 30.
    EXPECT_NEAR(control->userInputMovement()->movement().z, 6, 1e-3f) << "back to the running speed";
    TakeAHit();  // it no longer listens to the health
    StepFrames(1);
}

// The shipped hero with the shipped forms, on keyboard and mouse.
class ShippedSpeedFormTest : public veyran::testing::RuntimeTest {
protected:
    // The platform and the keyboard device are set before a hero is built. The form assets are
    // loaded with `globals`, from which the test later takes the alien of the form it switches to.
    ShippedSpeedFormTest() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
        veyran::content::LoadFormAssets(*globals);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 high and centred at -0.5, which puts the floor's surface at height 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({80, 1, 80});
    }
    // Key states are set through static calls and belong to no fixture, so they are released here
    // to keep a later test from starting with R or W down.
    ~ShippedSpeedFormTest() override {
        engine::Input::SetKey(engine::KeyCode::R, false);
        engine::Input::SetKey(engine::KeyCode::W, false);
    }
    GlobalReferences* globals = nullptr;
};

// A switch to the human form in the middle of a run ends everything the run holds: the glow, the
// state the gates read and the super-speed steering.
TEST_F(ShippedSpeedFormTest, SwitchedAwayMidRunTheGlowTheStateAndTheRunGo) {
    veyran::content::Hero hero = veyran::content::BuildHero();
    StepFrames(5);
    Actor_Transformation& forms = *hero.transformation;
    forms.TransformActor(forms.TemplateFor(globals->zipwingAlien.Get()), false);
    // Lets the switch finish before the speed form's behaviours are fetched from the actor.
    StepFrames(2);
    Actor_SuperSpeed* superSpeed = hero.actor->GetBehaviour<Actor_SuperSpeed>();
    const Actor_RimColor* rim = hero.actor->GetBehaviour<Actor_RimColor>();
    ASSERT_NE(superSpeed, nullptr);
    ASSERT_NE(rim, nullptr);
    engine::Input::SetKey(engine::KeyCode::R, true);
    engine::Input::SetKey(engine::KeyCode::W, true);
    // 40 frames leave room beyond the 26 of a charge, as a key press may reach the ability a frame
    // late.
    for (int frame = 0; frame < 40 && superSpeed->superSpeedState() == State::None; ++frame) StepFrames(1);
    ASSERT_EQ(superSpeed->superSpeedState(), State::Tier1);
    StepFrames(5);
    // 20 lies between the ordinary 6 and the 30 of a run, so ordinary running cannot pass for
    // super speed.
    EXPECT_GT(glm::length(hero.mover->movementGroup().GetFinalMovement()), 20) << "running at super speed";
    // Without a glow before the switch, finding none after it would say nothing.
    ASSERT_NE(rim->rimColorChangeGroup().GetRimColor(), nullptr);

    forms.TransformActor(forms.TemplateFor(globals->joryAlien.Get()), false);
    // The speed form's behaviours go at the end of the frame; what they held has gone already.
    EXPECT_EQ(rim->rimColorChangeGroup().GetRimColor(), nullptr);
    EXPECT_EQ(superSpeed->rimColorChange(), nullptr);
    EXPECT_EQ(superSpeed->superSpeedState(), State::None);
    EXPECT_FALSE(hero.actor->gates().Holds(GateState::SuperSpeeding));
    // The actor no longer hands out the behaviour although the object behind `superSpeed` can
    // still be read until the frame ends. The reads through that pointer must therefore stay ahead
    // of the next StepFrames().
    EXPECT_EQ(hero.actor->GetBehaviour<Actor_SuperSpeed>(), nullptr);
    StepFrames(5);
    // W is still down, so he goes on running; 6.01 is the ordinary speed of 6 with a little
    // tolerance.
    EXPECT_LE(glm::length(hero.mover->movementGroup().GetFinalMovement()), 6.01f) << "the human form runs";
}

}  // namespace
