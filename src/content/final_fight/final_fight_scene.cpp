// The final fight: a scene of its own along one straight road north. Jory starts at its south end;
// Morvane waits ahead of him.
//   1. The pursuit: two route points send Morvane ahead to the first platform, where they fight
//      until his health runs out; beaten, he withdraws into his shield.
//   2. The shield: volleys of arcing bolts, each announced by a ring under Jory, rain while Jory
//      smashes the three crystals around the platform; the third sends Morvane to the second
//      platform, and once Jory steps onto it they fight again.
//   3. The stairs: two turrets fire down the road until Jory passes their end; the castle road's
//      points send Morvane on to the castle, where the last fight begins once Jory has walked through
//      the castle door (the cutscene's stand-in) and runs its three phases to his end.
// The fight music follows the stages.
//
//   ./run play --scene FinalFight --input-script app/final_fight.input --frames 9000

#include "content/final_fight/final_fight_scene.h"

#include <string>
#include <vector>

#include "combat/attacks/attack_target.h"
#include "combat/bosses/actor_attack_morvane.h"
#include "combat/bosses/actor_enemy_ai_morvane.h"
#include "combat/bosses/actor_health_and_death_morvane.h"
#include "combat/bosses/actor_movement_morvane.h"
#include "combat/bosses/morvane_fight_early_warning_ring.h"
#include "combat/bosses/morvane_fight_final_fight_controller.h"
#include "combat/bosses/morvane_fight_morvane_attack.h"
#include "combat/bosses/morvane_fight_morvane_mover.h"
#include "combat/bosses/morvane_fight_music.h"
#include "combat/bosses/morvane_fight_stairs_attack.h"
#include "combat/bosses/morvane_fight_starter.h"
#include "combat/bosses/morvane_fight_trigger_controller.h"
#include "combat/bosses/morvane_fight_trigger_object.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/projectiles/projectile_arced.h"
#include "combat/projectiles/projectile_straight.h"
#include "content/sandbox/sandbox_grunts.h"
#include "content/sandbox/sandbox_hud.h"
#include "content/sandbox/sandbox_report.h"
#include "content/sandbox/sandbox_target.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_emitter.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/events/listener.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/event_receiver_custom_value_assignment.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object_game_event.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"
#include "presentation/animation/actor_animation_morvane.h"

namespace veyran::content {

using namespace Corvo::Common::GameEvents;
using Stage = Actor_EnemyAI_Morvane::MorvaneStage;
using Points = std::vector<engine::Ref<engine::GameObject>>;

namespace {

constexpr float kHalfHeight = 1;  // Morvane's capsule, centre to feet
constexpr float kBlowDamage = 0.5f;
constexpr float kCrystalHealth = 2;             // two of the hero's blows
constexpr float kCrystalShatterSeconds = 0.5f;  // game seconds from the smash to its going

// ---- authoring helpers ---------------------------------------------------------------------------

engine::GameObject* Spot(const std::string& name, const engine::Vector3& at) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->transform().SetPosition(at);
    return o;
}

// Where Morvane stands: his capsule's centre over a spot on the road.
engine::Vector3 Stand(float x, float z) {
    return {x, kHalfHeight + 0.05f, z};
}

// The scene's one assignment event: each send applies its "Assignment" text to the custom values.
GameEventData* AssignmentEvent() {
    static constexpr const char* kName = "FinalFight/Assign";
    if (auto* made = engine::Assets::Find<GameEventData>(kName)) return made;
    auto* event = engine::Assets::Create<GameEventData>(kName);
    engine::GameObject::Create("Final Fight Assignments")
        ->AddComponent<EventReceiver_CustomValueAssignment>()
        ->SetGameEvent(event);
    return event;
}

GameEventTrigger Assign(const std::string& assignment, float delay = 0) {
    GameEventTrigger trigger(AssignmentEvent(), delay);
    trigger.strings.push_back({"Assignment", assignment});
    return trigger;
}

// A send of an event of its own that writes `line` to the log.
GameEventTrigger Report(const std::string& name, const std::string& line) {
    auto* event = engine::Assets::Create<GameEventData>("FinalFight/" + name);
    auto* report = engine::GameObject::Create("Final Fight Report " + name)->AddComponent<SandboxReport>();
    report->SetGameEvent(event);
    report->SetLine([line](const GameEventInfo&) { return line; });
    return GameEventTrigger(event);
}

// A volume across the road at `z`, on "Trigger".
template <class Volume>
Volume* Across(const std::string& name, float z, float depth = 1) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    o->transform().SetPosition({0, 1, z});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({30, 2, depth});
    return o->AddComponent<Volume>();
}

void BuildRoad() {
    engine::GameObject* floor = engine::GameObject::Create("Final Fight Road");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 40});
    floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 110});
}

// ---- Morvane -------------------------------------------------------------------------------------

struct Morvane {
    Actor_EnemyAI_Morvane* ai = nullptr;
    Actor_HealthAndDeath_Morvane* health = nullptr;
};

Morvane BuildMorvane(const engine::Vector3& centre) {
    engine::CreationBatch batch;
    Morvane m;
    engine::GameObject* o = engine::GameObject::Create("Morvane");
    o->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    o->transform().SetPosition(centre);
    o->transform().SetEulerAngles({0, 180, 0});
    auto* controller = o->AddComponent<engine::CharacterController>();
    controller->SetRadius(0.5f);
    controller->SetHeight(2 * kHalfHeight);
    auto* actor = o->AddComponent<Actor>();
    auto* mover = o->AddComponent<Actor_Movement_Morvane>();
    mover->SetCharacterController(controller);
    auto* enemy = o->AddComponent<Actor_Enemy>();
    enemy->SetEnemyType(EnemyType::Morvane);
    enemy->SetAggroDistance(60);

    auto* root = o->AddComponent<HitboxRoot>();
    root->SetParentActor(actor);
    root->AssignDamageTeam(DamageTeam::Enemy);
    o->AddComponent<AttackTarget>()->SetActor(actor);
    engine::GameObject* body = engine::GameObject::Create("Morvane Hitbox");
    body->transform().SetParent(&o->transform(), false);
    body->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
    auto* sphere = body->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.9f);
    sphere->SetIsTrigger(true);
    body->AddComponent<HitboxCollider>()->SetRoot(root);

    m.health = o->AddComponent<Actor_HealthAndDeath_Morvane>();
    m.health->SetMaxHealth(kFinalFightMorvaneHealth);
    m.health->SetRecharge(1000, 0);
    m.health->SetHitboxRoots(root);
    auto* runner = o->AddComponent<Actor_Attack_Morvane>();
    m.ai = o->AddComponent<Actor_EnemyAI_Morvane>();
    m.ai->SetRunSpeed(6);
    m.ai->SetRotateTowardsPlayerSpeed(360);
    const engine::Prefab* blow = SandboxEnemySwing("Morvane Blow", kBlowDamage);
    for (Stage stage : {Stage::Stage1_Fight, Stage::Stage2_Fight, Stage::Stage3_Fight_A,
                        Stage::Stage3_Fight_B, Stage::Stage3_Fight_C})
        m.ai->SetAttacks(stage, {blow});
    auto* animator = o->AddComponent<engine::Animator>();
    auto* animation = o->AddComponent<Actor_Animation_Morvane>();
    animation->SetAnimator(animator);
    auto* report = o->AddComponent<SandboxGruntReport>();
    report->_kindName = "Morvane";
    actor->SetActorBehaviours({mover, enemy, m.health, runner, m.ai, animation, report});
    return m;
}

// ---- the stages ----------------------------------------------------------------------------------

// A leg of route points across the road at `zs`, each sending him `ahead` metres on, and its platform.
MorvaneFight_TriggerController* BuildLeg(const std::string& name, const std::vector<float>& zs, float ahead,
                                         float platformZ) {
    std::vector<engine::Ref<MorvaneFight_TriggerObject>> points;
    for (size_t i = 0; i < zs.size(); ++i) {
        auto* point = Across<MorvaneFight_TriggerObject>(name + " Point " + std::to_string(i + 1), zs[i]);
        point->SetTarget(Spot(name + " Target " + std::to_string(i + 1), Stand(0, zs[i] + ahead)));
        points.emplace_back(point);
    }
    auto* controller = engine::GameObject::Create(name)->AddComponent<MorvaneFight_TriggerController>();
    controller->SetTriggerObjects(std::move(points));
    controller->SetFightPos(Spot(name + " Platform", Stand(0, platformZ)));
    controller->SetFightPositions(
        {engine::Ref<engine::GameObject>(Spot(name + " Fight Spot", Stand(0, platformZ)))});
    return controller;
}

const engine::Prefab* Bolt() {
    return engine::Assets::Create<engine::Prefab>("FinalFight/Bolt", [](engine::GameObject& root) {
        auto* bolt = root.AddComponent<Projectile_Arced>();
        bolt->SetSpeed(9);
        bolt->SetArc(engine::AnimationCurve::Linear(0, 1, 1, 0));
        bolt->SetDamageTeam(DamageTeam::Enemy);
    });
}

const engine::Prefab* WarningRing() {
    return engine::Assets::Create<engine::Prefab>("FinalFight/WarningRing", [](engine::GameObject& root) {
        root.AddComponent<MorvaneFight_EarlyWarningRing>()->_groundMask =
            engine::LayerMask{engine::LayerMask::GetMask("Ground")};
    });
}

const engine::Prefab* StairShot(const std::string& name) {
    return engine::Assets::Create<engine::Prefab>("FinalFight/" + name, [](engine::GameObject& root) {
        auto* shot = root.AddComponent<Projectile_Straight>();
        shot->SetSpeed(8);
        shot->SetDamageTeam(DamageTeam::Enemy);
    });
}

void BuildCrystal(int index, const engine::Vector3& feet) {
    const SandboxTarget crystal =
        BuildSandboxTarget(feet, "Crystal " + std::to_string(index), kCrystalHealth);
    // Smashed, it counts and shatters: the road past it is open again.
    engine::GameObject* object = crystal.object;
    crystal.health->dieEvent().AddListener(
        Corvo::Common::Utility::Listener<DamageInfo>(crystal.health, [object](const DamageInfo&) {
            CustomValues::AddToCustomValue(MorvaneFight_MorvaneAttack::kCrystalsSmashed, 1);
            engine::Destroy(object, kCrystalShatterSeconds);
        }));
}

MorvaneFight_MorvaneAttack* BuildShieldStage(const Morvane& morvane) {
    engine::GameObject* o = Spot("Shield Stage", {0, 7, 28});
    auto* stage = o->AddComponent<MorvaneFight_MorvaneAttack>();
    stage->SetMorvane(morvane.ai, morvane.health);
    stage->SetProjectilePrefab(Bolt());
    stage->SetEarlyWarningPrefab(WarningRing());
    stage->SetAttackDiameter(2);
    stage->SetTimeBetweenCreateProjectile(0.4f);
    stage->SetTimeBetweenShotsRange({0.6f, 0.3f});
    stage->SetTimeBetweenVolleyRange({2, 1});
    stage->SetProjectileAmtRange(2, 4);
    stage->SetInShieldPos(Spot("In The Shield", Stand(0, 28)));
    stage->SetMorvaneMovementSpeedToShield(12);
    stage->SetFightStartPos(Spot("Second Platform", Stand(0, 34)));
    stage->SetFightPositions(
        {engine::Ref<engine::GameObject>(Spot("Second Platform Fight Spot", Stand(0, 34)))});
    stage->SetStage2StartFightTriggers({Report("Stage2Platform", "Morvane waits on the second platform")});
    stage->SetEndStage2Triggers(
        {Report("Stage2End", "Morvane is beaten on the second platform and flees up the stairs")});
    // In a row across the road, close enough for one swing to reach all three.
    BuildCrystal(1, {-0.9f, 0, 21.2f});
    BuildCrystal(2, {0, 0, 21.2f});
    BuildCrystal(3, {0.9f, 0, 21.2f});
    Across<TriggerObject_GameEvent>("Second Platform Volume", 32.5f, 2)
        ->SetEventTrigger(Assign(std::string(MorvaneFight_MorvaneAttack::kReachedPlatform) + "=1"));
    return stage;
}

void BuildStairs() {
    auto* end = Across<TriggerObject>("Stairs End", 47);
    end->triggerEvent().AddListener(Corvo::Common::Utility::Listener<TriggerObject*>(
        end, [](TriggerObject*) { engine::Log::Message("Jory is past the stair turrets"); }));
    engine::GameObject* shots = engine::GameObject::Create("Stair Shots");
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -4.0f : 4.0f;
        engine::GameObject* o = Spot("Stair Turret " + std::to_string(side + 1), {x, 1, 50});
        auto* turret = o->AddComponent<MorvaneFight_StairsAttack>();
        std::vector<engine::Ref<engine::GameObject>> muzzles;
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* muzzle =
                Spot(o->name() + " Muzzle " + std::to_string(i + 1), {x + 0.6f * i, 1.2f, 50});
            muzzle->transform().SetEulerAngles({0, 180, 0});  // down the stairs
            muzzles.emplace_back(muzzle);
        }
        engine::GameObject* flat = Spot(o->name() + " Flat Muzzle", {x, 0.3f, 50});
        flat->transform().SetEulerAngles({0, 180, 0});
        turret->SetAttackStartPositions(std::move(muzzles));
        turret->SetSlicerAttackStartPos(flat);
        turret->SetProjectileParent(shots);
        turret->SetProjectilePrefab(StairShot("StairShot"));
        turret->SetFlatProjectilePrefab(StairShot("StairFlatShot"));
        turret->SetTimeBetweenShots(1.2f);
        turret->SetPattern(side == 1, side == 0);
        turret->SetEndTrigger(end);
    }
}

void BuildFinalFight(engine::Scene&) {
    BuildRoad();
    BuildSandboxFighter({0, 0.5f, 0});

    const Morvane morvane = BuildMorvane(Stand(0, 6));

    // Stage 1: the pursuit to the first platform; beaten there he withdraws into his shield, and a
    // moment later the bombardment begins.
    MorvaneFight_TriggerController* road = BuildLeg("Pursuit Leg", {3, 7}, 5, 15);
    auto* pursuit = engine::GameObject::Create("Pursuit")->AddComponent<MorvaneFight_MorvaneMover>();
    pursuit->SetMorvane(morvane.ai, morvane.health);
    pursuit->SetControllers(road);
    pursuit->SetStages(Stage::Stage1_Traversal, Stage::Stage1_Fight);
    pursuit->SetStartFightSequences(
        {Report("Stage1Platform", "Morvane turns to fight on the first platform")}, {}, {});
    pursuit->SetBeatSequences(
        {Report("Stage1Beat", "Morvane is beaten on the first platform and raises his shield"),
         Assign(std::string(MorvaneFight_MorvaneAttack::kPosition) + "=1"),
         Assign(std::string(MorvaneFight_MorvaneAttack::kAttacking) + "=1", 2)},
        {}, {});

    // Stage 2: the shield and the crystals.
    MorvaneFight_MorvaneAttack* shield = BuildShieldStage(morvane);

    // Stage 3: the stairs, the castle road and the last fight.
    BuildStairs();
    auto* castle = engine::GameObject::Create("Castle")->AddComponent<MorvaneFight_FinalFightController>();
    castle->SetMorvane(morvane.ai, morvane.health);
    castle->SetFinalFightPositions(
        {engine::Ref<engine::GameObject>(Spot("Castle Fight Spot", Stand(0, 58)))});
    castle->SetStartOfFinalFightTriggers({Report("FinalBegins", "The last fight begins in the castle")});
    castle->SetEndOfMorvaneFightTriggers({Report("FinalEnds", "Morvane falls: the final fight is won")});
    MorvaneFight_TriggerController* castleRoad = BuildLeg("Castle Road", {38, 44}, 6, 58);
    auto* toCastle = engine::GameObject::Create("Castle Mover")->AddComponent<MorvaneFight_MorvaneMover>();
    toCastle->SetMorvane(morvane.ai, morvane.health);
    toCastle->SetControllers(castleRoad);
    toCastle->SetStages(Stage::Stage3_Stairs, Stage::Stage3_Fight_A);
    toCastle->SetStage3(castle);
    Across<TriggerObject_GameEvent>("Castle Door", 54)
        ->SetEventTrigger(
            Assign(std::string(MorvaneFight_FinalFightController::kCastleSequenceComplete) + "=1"));

    engine::GameObject* musicObject = engine::GameObject::Create("Final Fight Music");
    auto* emitter = musicObject->AddComponent<engine::AudioEmitter>();
    emitter->eventPath = kFinalFightMusic;
    auto* music = musicObject->AddComponent<MorvaneFight_Music>();
    music->SetMusicEvent(emitter);
    music->SetFightParts(pursuit, shield, castle);

    engine::GameObject::Create("Final Fight Starter")
        ->AddComponent<MorvaneFight_Starter>()
        ->SetFightStartTriggers({Report("Start", "The final fight: Jory chases Morvane down the road")});
}

const engine::SceneRegistrar kFinalFight("FinalFight", &BuildFinalFight);

}  // namespace

}  // namespace veyran::content
