/*
 * Builds prefab templates for five enemy kinds and enters them in the enemy database under a zone.
 * Each kind follows the same path: its swing prefabs are made first, then a recipe adds the common
 * body parts, a brain of its own type and a report, and finally lists them as the actor's
 * behaviours. The templates and the database are found by asset name before they are made, so
 * later calls share the first ones. AddSandboxEnemyKindsToDatabase is the way in, and a zone that
 * already has its kinds is left as it is.
 */
#include "content/sandbox/sandbox_enemy_kinds.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy_ai_climbable.h"
#include "combat/enemies/actor_enemy_ai_flyer.h"
#include "combat/enemies/actor_enemy_ai_shield.h"
#include "combat/enemies/actor_enemy_ai_slicer.h"
#include "combat/enemies/actor_enemy_ai_warper.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "combat/enemies/enemy_database.h"
#include "content/sandbox/sandbox_grunts.h"
#include "engine/core/curve.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/actor_movement_hover.h"
#include "player/traversal/grappling_point.h"

namespace veyran::content {
namespace {

constexpr float kTurnSpeed = 360;  // degrees per second, as the grunt's
// Hover heights above the ground under them, metres: the flyers' capsules are 1.2 m tall, so their
// low hover keeps them just off the ground and within the hero's blows, and their high one stays
// under the 2 m at which the ledge test of their approach would hold them in place.
constexpr float kFlyerHigh = 1.6f;
constexpr float kFlyerLow = 0.9f;
constexpr float kWarperHigh = 1.3f;
constexpr float kWarperLow = 0.7f;

engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const engine::Vector3& local) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

// Made once per run: the database that names it outlives every scene.
engine::Prefab* KeptTemplate(const std::string& name, const std::function<void(engine::GameObject&)>& build) {
    // The name is the key: a second call with the same name returns the first template and ignores
    // its own recipe, so two kinds must not share a name.
    if (auto* made = engine::Assets::Find<engine::Prefab>(name)) return made;
    auto* prefab = engine::Assets::Create<engine::Prefab>(name, build);
    prefab->SetKeepLoaded(true);
    return prefab;
}

// The brain's share every kind has: its speeds, and a knock-back of the hit's force halved.
void Tune(Actor_EnemyAI_Base& brain, float runSpeed) {
    brain.SetRunSpeed(runSpeed);
    brain.SetRotateTowardsPlayerSpeed(kTurnSpeed);
    // The weight of 2 is what halves the push. The curve stays level at 1 from time 0 to 1, so it
    // neither strengthens nor fades the knock-back along the way.
    brain.SetWeight(2);
    brain.SetGetHitCurve(engine::AnimationCurve::Constant(0, 1, 1));
}

// Comes last in each recipe, because it needs the finished brain. It adds the report itself and
// hands the actor the whole behaviour list in one go, so a behaviour added to a kind later has to
// be named here too.
void List(const SandboxEnemyParts& parts, Actor_EnemyAI_Base* brain, const char* name) {
    auto* report = parts.actor->gameObject().AddComponent<SandboxGruntReport>();
    report->_kindName = name;
    parts.actor->SetActorBehaviours(
        {parts.mover, parts.enemy, parts.health, parts.runner, parts.voice, brain, report});
}

// A point a metre above the centre that pulls the enemy in and stuns it.
GrapplingPoint* Hook(engine::GameObject& root, Actor* actor, const char* name) {
    auto* point = Child(root, name, {0, 1, 0})->AddComponent<GrapplingPoint>();
    point->SetGrapplePointType(GrapplingPoint::GrapplePointType::PullToMe);
    point->SetParentActor(actor);
    return point;
}

engine::Prefab* ShieldBearer() {
    // Made outside the recipe and captured by value: enemies built from the template share one
    // swing prefab, and the recipe does not depend on this function's locals once it has returned.
    const engine::Prefab* bash = SandboxEnemySwing("Sandbox/ShieldBash", kSandboxKindBlow);
    return KeptTemplate("Sandbox/ShieldBearer", [bash](engine::GameObject& root) {
        SandboxEnemyBody body;
        body.type = EnemyType::Shield;
        body.health = kSandboxKindHealth;
        body.shieldVoice = true;
        body.hitboxName = "Shield Bearer Hitbox";
        const SandboxEnemyParts parts = AddSandboxEnemyParts(root, body);
        parts.runner->SetCanBeInterrupted(false);  // its swing goes on through hits
        auto* brain = root.AddComponent<Actor_EnemyAI_Shield>();
        Tune(*brain, 3.5f);
        brain->SetAttackDistanceRange({0, 1.8f});
        brain->SetAttackPrefab(bash);
        brain->SetShieldStunParticles(root.AddComponent<engine::ParticleSystem>());
        engine::GameObject* dizzy = Child(root, "Shield Bearer Dizzy", {0, 1.2f, 0});
        // Starts switched off, so the effect does not show on a bearer that is not dizzy.
        dizzy->SetActive(false);
        brain->SetDizzyEffect(dizzy);
        List(parts, brain, "Shield Bearer");
    });
}

engine::Prefab* Slicer() {
    const engine::Prefab* cut = SandboxEnemySwing("Sandbox/SlicerCut", kSandboxKindBlow);
    const engine::Prefab* spin = SandboxEnemySwing("Sandbox/SlicerSpin", kSandboxKindBlow);
    return KeptTemplate("Sandbox/Slicer", [cut, spin](engine::GameObject& root) {
        SandboxEnemyBody body;
        body.type = EnemyType::Slicer;
        body.health = kSandboxKindHealth;
        body.hitboxName = "Slicer Hitbox";
        const SandboxEnemyParts parts = AddSandboxEnemyParts(root, body);
        auto* brain = root.AddComponent<Actor_EnemyAI_Slicer>();
        Tune(*brain, 4);
        // The band starts at 0.8 m and not at 0 as for the other kinds, so a hero standing right
        // against the slicer is outside it.
        brain->SetAttackDistanceRange({0.8f, 2.2f});
        brain->SetAttackPrefabs(cut, spin);
        List(parts, brain, "Slicer");
    });
}

engine::Prefab* Flyer() {
    const engine::Prefab* dive = SandboxEnemySwing("Sandbox/FlyerDive", kSandboxKindBlow);
    return KeptTemplate("Sandbox/Flyer", [dive](engine::GameObject& root) {
        SandboxEnemyBody body;
        body.type = EnemyType::Flyer;
        body.health = kSandboxKindHealth;
        body.height = 1.2f;
        body.hitboxRadius = 0.7f;
        body.hover = true;
        body.hitboxName = "Flyer Hitbox";
        const SandboxEnemyParts parts = AddSandboxEnemyParts(root, body);
        auto* brain = root.AddComponent<Actor_EnemyAI_Flyer>();
        Tune(*brain, 3);
        brain->SetAttackDistanceRange({0, 2});
        brain->SetAttackPrefab(dive);
        brain->SetHoverHeights(kFlyerHigh, kFlyerLow);
        // The cast is unchecked and holds only because body.hover asked for the hover mover above.
        // The mover gets the same high value as the brain, so that both start from one height.
        static_cast<Actor_MovementHover*>(parts.mover)->SetHoverHeight(kFlyerHigh);
        brain->SetGrapplingPoint(Hook(root, parts.actor, "Flyer Grapple Point"));
        List(parts, brain, "Flyer");
    });
}

engine::Prefab* Warper() {
    const engine::Prefab* zap = SandboxEnemySwing("Sandbox/WarperZap", kSandboxKindBlow);
    return KeptTemplate("Sandbox/Warper", [zap](engine::GameObject& root) {
        // Its hitbox hides with its body: no blow reaches it while it is away.
        engine::GameObject* mesh = Child(root, "Warper Mesh", {0, 0, 0});
        SandboxEnemyBody body;
        body.type = EnemyType::Warper;
        body.health = kSandboxKindHealth;
        body.height = 1.2f;
        body.hitboxRadius = 0.7f;
        body.hover = true;
        body.hitboxName = "Warper Hitbox";
        // The mesh object has to exist before AddSandboxEnemyParts runs, as the hitbox is hung
        // under it there; under the root it would stay behind when the mesh is hidden.
        body.hitboxParent = mesh;
        const SandboxEnemyParts parts = AddSandboxEnemyParts(root, body);
        auto* brain = root.AddComponent<Actor_EnemyAI_Warper>();
        Tune(*brain, 3);
        brain->SetAttackDistanceRange({0, 3});
        // Lies wholly inside the attack range of 0 to 3 m, so a warper that has come as near as 2
        // m can already strike.
        brain->SetApproachDistanceRange({1.2f, 2});
        brain->SetAttackPrefab(zap);
        brain->SetHoverHeights(kWarperHigh, kWarperLow);
        static_cast<Actor_MovementHover*>(parts.mover)->SetHoverHeight(kWarperHigh);
        brain->SetMesh(mesh);
        brain->SetWarpParticles(root.AddComponent<engine::ParticleSystem>());
        brain->SetGrapplingPoint(Hook(root, parts.actor, "Warper Grapple Point"));
        List(parts, brain, "Warper");
    });
}

engine::Prefab* Giant() {
    const engine::Prefab* stomp = SandboxEnemySwing("Sandbox/GiantStomp", kSandboxKindBlow);
    const engine::Prefab* sweep = SandboxEnemySwing("Sandbox/GiantSweep", kSandboxKindBlow);
    return KeptTemplate("Sandbox/Giant", [stomp, sweep](engine::GameObject& root) {
        SandboxEnemyBody body;
        body.type = EnemyType::Climable;
        body.health = kSandboxGiantHealth;
        body.radius = 0.9f;
        body.hitboxRadius = 1.1f;
        body.hitboxName = "Giant Hitbox";
        const SandboxEnemyParts parts = AddSandboxEnemyParts(root, body);
        auto* brain = root.AddComponent<Actor_EnemyAI_Climbable>();
        Tune(*brain, 2.5f);
        brain->SetAttackDistanceRange({0, 2.5f});
        brain->SetAttackPrefabs(stomp, sweep);
        brain->SetCharacterController(parts.controller);
        // The broad back one climbs onto, clear of its own capsule.
        engine::GameObject* back = Child(root, "Giant Back", {0, 1.4f, 0});
        // On the ground layer so that the hero can stand on it as on a floor.
        back->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        auto* box = back->AddComponent<engine::BoxCollider>();
        // The box is 0.4 m thick about a point 1.4 m up, so it reaches from 1.2 to 1.6 m above the
        // giant's centre. Its 1.8 m width is twice the body radius of 0.9.
        box->SetSize({1.8f, 0.4f, 1.8f});
        brain->AddCameraIgnore(box);
        List(parts, brain, "Giant");
    });
}

EnemyDatabase* Database() {
    if (auto* database = engine::Assets::Find<EnemyDatabase>("EnemyDatabase")) return database;
    return engine::Assets::Create<EnemyDatabase>("EnemyDatabase");
}

}  // namespace

void AddSandboxEnemyKindsToDatabase(EnemyZone zone) {
    EnemyDatabase* database = Database();
    // The shield bearer answers for all five kinds, since they are entered together: if the zone
    // has one, nothing is built or added. Without this check a second call would give each set a
    // double entry for the zone.
    if (database->GetEnemyPrefab(zone, EnemyType::Shield)) return;
    const std::pair<EnemyType, engine::Prefab*> kinds[] = {{EnemyType::Shield, ShieldBearer()},
                                                           {EnemyType::Slicer, Slicer()},
                                                           {EnemyType::Flyer, Flyer()},
                                                           {EnemyType::Warper, Warper()},
                                                           {EnemyType::Climable, Giant()}};
    // The lambda copies type into a capture of its own because a structured binding cannot be
    // captured directly in C++17.
    for (const auto& [type, prefab] : kinds) {
        // The database reads the first set of a kind only: a second zone joins that set.
        auto set = std::find_if(database->enemySets.begin(), database->enemySets.end(),
                                [type = type](const EnemyDatabase::EnemySet& s) { return s.type == type; });
        if (set == database->enemySets.end())
            set = database->enemySets.insert(database->enemySets.end(), {type, {}});
        // For a first zone on an empty database this leaves five sets of one entry each; a second
        // zone makes it two entries in the same five sets. The same template fills both prefab
        // fields.
        set->zones.push_back({zone, prefab, prefab});
    }
}

}  // namespace veyran::content
