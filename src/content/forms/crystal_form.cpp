/*
 * Builds the crystal form's abilities and the templates they spawn: a bridge laid piece by piece,
 * a wall that blocks and takes hits, and a crystal that encases something. Templates are shared by
 * name: a request first looks for a registered one and creates it if there is none, so repeated
 * calls don't register duplicates. The three builders at the end each add one ability component to
 * the object they are given and configure it, fetching the bridge or wall template on the way. The
 * encasing template is handed out directly and is not tied to a builder here.
 */
#include "content/forms/crystal_form.h"

#include <string>

#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "engine/audio/audio_emitter.h"
#include "engine/core/curve.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_shield.h"
#include "forms/abilities/actor_crystal_shoot.h"
#include "forms/ability_objects/crystal_bridge.h"
#include "forms/ability_objects/crystal_encasing.h"
#include "forms/ability_objects/crystal_shield.h"

namespace veyran::content {
namespace {

constexpr float kPieceSize = 1.2f;       // metres across
constexpr float kPieceThickness = 0.2f;  // metres
constexpr float kPieceDrop =
    1.0f;  // metres from where a piece is laid to its top: below the feet probe of a level glide
constexpr float kBridgeAfterLast = 3;  // seconds a bridge outlives its last piece
constexpr float kBridgeLength = 2.5f;  // seconds over which the glide's sinking comes in
constexpr float kRotateSpeed = 120;    // degrees per second
constexpr float kMaxFallSpeed = -3;    // m/s at the height curve's full value
constexpr float kWallWidth = 3, kWallHeight = 2.5f, kWallDepth = 0.5f;  // metres
constexpr float kWallAhead = 1.5f;                                      // metres in front of the form
constexpr float kCrystalSize = 1.6f;                                    // metres, the encasing box

// The new object's name starts with its parent's, and callers place it in local coordinates
// afterwards, so offsets in this file are measured from the parent's origin.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(parent.name() + " " + name);
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

const engine::Prefab* BridgePiece() {
    if (const auto* piece = engine::Assets::Find<engine::Prefab>(kCrystalBridgePieceTemplate)) return piece;
    return engine::Assets::Create<engine::Prefab>(kCrystalBridgePieceTemplate, [](engine::GameObject& root) {
        // The slab hangs below this root, so its size and its drop scale together: at 0.01 it is
        // 1.2 cm wide with its top 1 cm under the root, at full scale 1.2 m wide with its top 1 m
        // under.
        root.transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // it grows in
        engine::GameObject* slab = Child(root, "Slab");
        slab->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // A box is placed by its centre, so half the thickness is added to the drop: the centre
        // lies at -1.1 and the top face at exactly -1.
        slab->transform().SetLocalPosition({0, -kPieceDrop - kPieceThickness / 2, 0});
        slab->AddComponent<engine::BoxCollider>()->SetSize({kPieceSize, kPieceThickness, kPieceSize});
    });
}

}  // namespace

const engine::Prefab* CrystalBridgeTemplate() {
    if (const auto* bridge = engine::Assets::Find<engine::Prefab>(kCrystalBridgeTemplate)) return bridge;
    // The piece is fetched before the bridge is created, because the callback captures its pointer
    // by value.
    const engine::Prefab* piece = BridgePiece();
    return engine::Assets::Create<engine::Prefab>(kCrystalBridgeTemplate, [piece](engine::GameObject& root) {
        auto* bridge = root.AddComponent<CrystalBridge>();
        bridge->SetBridgePiecePrefabs({piece});
        bridge->SetLifetime(kBridgeAfterLast);
    });
}

namespace {

// The wall has two boxes with separate jobs. The solid one, on the ground layer, stops movement;
// the trigger, on the hitbox layer, passes hits to the hitbox root. The shield component gets
// both, the first as a collider and the second through the root.
const engine::Prefab* Wall() {
    if (const auto* wall = engine::Assets::Find<engine::Prefab>(kCrystalWallTemplate)) return wall;
    return engine::Assets::Create<engine::Prefab>(kCrystalWallTemplate, [](engine::GameObject& root) {
        auto* shield = root.AddComponent<CrystalShield>();
        auto* hitboxRoot = root.AddComponent<HitboxRoot>();
        hitboxRoot->AssignDamageTeam(DamageTeam::Player1);
        shield->SetHitboxRoot(hitboxRoot);
        shield->SetLifetime(kCrystalWallLifetime);

        engine::GameObject* solid = Child(root, "Solid");
        solid->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // Half the height lifts the centre to 1.25 m, so the box stands on the root's origin and
        // reaches up to 2.5 m.
        solid->transform().SetLocalPosition({0, kWallHeight / 2, 0});
        auto* box = solid->AddComponent<engine::BoxCollider>();
        box->SetSize({kWallWidth, kWallHeight, kWallDepth});
        shield->SetColliders({box});

        engine::GameObject* hitbox = Child(root, "Hitbox");
        hitbox->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
        hitbox->transform().SetLocalPosition({0, kWallHeight / 2, 0});
        // At 3.1 by 2.5 by 0.8 m against the solid's 3 by 2.5 by 0.5, this box sticks out 0.15 m
        // at the front and back and 0.05 m at each side.
        auto* trigger = hitbox->AddComponent<engine::BoxCollider>();
        // A little deeper than the solid part, so that shots strike the hitbox first.
        trigger->SetSize({kWallWidth + 0.1f, kWallHeight, kWallDepth + 0.3f});
        trigger->SetIsTrigger(true);
        hitbox->AddComponent<HitboxCollider>()->SetRoot(hitboxRoot);

        std::vector<engine::GameObject*> raisers;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* crystal = Child(root, "Crystal " + std::to_string(i));
            // The three crystals stand at x = -1, 0 and 1, the middles of three equal strips of
            // the 3 m wall.
            crystal->transform().SetLocalPosition({(i - 1) * kWallWidth / 3, 0, 0});
            raisers.push_back(crystal);
        }
        shield->SetRaisers(raisers);
        // The height range starts one full wall height below the root and ends level with it, so
        // the crystals come up out of the ground. The boxes are their siblings, not their
        // children, and don't hang on their movement.
        shield->SetRaise(0.75f, engine::AnimationCurve::Linear(0, 0, 1, 1), {-kWallHeight, 0});
        // The curve swings to 1, then to -1 at the midpoint, and ends on 0, so a hit leaves no
        // lasting offset.
        shield->SetTakeDamage(engine::AnimationCurve({{0, 1}, {0.5f, -1}, {1, 0}}), 0.1f);
        auto* emitter = root.AddComponent<engine::AudioEmitter>();
        // This path has to be in the shipped audio catalog as well; a path missing there is logged
        // and plays nothing.
        emitter->eventPath = "event:/Glasshorn/ShieldHit";
        shield->SetTakeDamageEmitter(emitter);
        auto* summon = Child(root, "Summon")->AddComponent<engine::ParticleSystem>();
        auto* hit = Child(root, "Hit")->AddComponent<engine::ParticleSystem>();
        auto* shatter = Child(root, "Shatter")->AddComponent<engine::ParticleSystem>();
        shield->SetParticles(summon, hit, shatter);
    });
}

}  // namespace

const engine::Prefab* CrystalEncasingTemplate() {
    if (const auto* crystal = engine::Assets::Find<engine::Prefab>(kCrystalEncasingTemplate)) return crystal;
    return engine::Assets::Create<engine::Prefab>(kCrystalEncasingTemplate, [](engine::GameObject& root) {
        // The scaling is given to a child, so the root keeps its own scale while the crystal
        // grows. The curve below reaches its full value at 0.25.
        engine::GameObject* scaler = Child(root, "Scaler");
        scaler->transform().SetLocalScale({kCrystalSize, kCrystalSize, kCrystalSize});
        auto* encasing = root.AddComponent<CrystalEncasing>();
        encasing->SetCrystalScaler(scaler);
        encasing->SetScaleCurve(engine::AnimationCurve::Linear(0, 0, 0.25f, 1));
    });
}

Actor_CrystalBridge* BuildCrystalBridge(engine::GameObject& object) {
    auto* bridge = object.AddComponent<Actor_CrystalBridge>();
    bridge->SetBridgePrefab(CrystalBridgeTemplate());
    bridge->SetBridgeSpeed(kCrystalBridgeSpeed);
    // This length also sets the time scale of the height curve below: its key at 0.4 falls at 0.4
    // x 2.5 = 1 second, which is where the level stretch ends. Changing the length moves that
    // point too.
    bridge->SetBridgeLength(kBridgeLength);
    bridge->SetRotateSpeed(kRotateSpeed);
    // The value is negative because the curve runs from 0 to 1 and the result must point
    // downwards.
    bridge->SetMaxFallSpeed(kMaxFallSpeed);
    // Level for the first second, then sinking in toward the full fall speed.
    bridge->SetHeightCurve(engine::AnimationCurve({{0, 0}, {0.4f, 0}, {1, 1}}));
    return bridge;
}

Actor_CrystalShield* BuildCrystalShield(engine::GameObject& object) {
    auto* shield = object.AddComponent<Actor_CrystalShield>();
    shield->SetShieldPrefab(Wall());
    // As a child of the form's object, the spawn point turns with it. At 1.5 m ahead, a wall
    // facing the same way has its near solid face 1.25 m from the form's origin, and the hitbox
    // starts at 1.1 m; a deeper wall needs a larger distance.
    engine::GameObject* spawn = Child(object, "ShieldSpawn");
    spawn->transform().SetLocalPosition({0, 0, kWallAhead});
    shield->SetSpawnPosition(spawn);
    return shield;
}

// Just the particle stream is set here; the component's other settings keep their defaults.
Actor_CrystalShoot* BuildCrystalShoot(engine::GameObject& object) {
    auto* shoot = object.AddComponent<Actor_CrystalShoot>();
    shoot->SetShootParticles(Child(object, "Stream")->AddComponent<engine::ParticleSystem>());
    return shoot;
}

}  // namespace veyran::content
