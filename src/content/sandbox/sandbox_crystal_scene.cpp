// The crystal sandbox: the hint names the crystal form at a gap's edge, the hero takes it, bridges
// the gap, raises a wall against a turret's fire and encases the turret. Each step is a line of the
// log.

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/damage/damage_team.h"
#include "combat/projectiles/projectile_hit_damage.h"
#include "combat/projectiles/projectile_straight.h"
#include "content/forms/crystal_form.h"
#include "content/heroes/hero_builder.h"
#include "content/heroes/player_hud.h"
#include "content/sandbox/sandbox_crystal.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scenes/scene_manager.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_encasable.h"
#include "forms/abilities/actor_crystal_shield.h"
#include "forms/abilities/actor_crystal_shoot.h"
#include "forms/ability_objects/crystal_bridge.h"
#include "forms/ability_objects/crystal_encasable.h"
#include "forms/ability_objects/crystal_shield.h"
#include "forms/transformation/ability_detection_zone.h"
#include "forms/transformation/actor_alien_ability_detection.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/alien_data.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"

namespace veyran::content {
namespace {

constexpr float kTurretHeight = 1.6f;  // metres, a box on the ledge
// Serves twice: as the height the shots leave from and as the height above the hero's feet they
// are measured to.
constexpr float kMuzzleHeight = 1.2f;  // metres above the ledge
constexpr float kShotSpeed = 12;       // m/s
constexpr const char* kShotTemplate = "TurretShot";

// Makes a slab 1 m thick whose upper face is at `top`, spanning `fromZ` to `toZ`. For the pit,
// from 0 to 5 with its top at -8, the centre comes out at y -8.5 and z 2.5 and the length at 5 m.
engine::GameObject* Ledge(const std::string& name, float fromZ, float toZ, float top) {
    engine::GameObject* ledge = engine::GameObject::Create(name);
    ledge->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    ledge->transform().SetPosition({0, top - 0.5f, (fromZ + toZ) / 2});
    ledge->AddComponent<engine::BoxCollider>()->SetSize({20, 1, toZ - fromZ});
    return ledge;
}

// The shot's template is made on the first call and found by name on later ones, so the turret can
// ask for it at every shot without creating it again.
const engine::Prefab* Shot() {
    if (const auto* shot = engine::Assets::Find<engine::Prefab>(kShotTemplate)) return shot;
    return engine::Assets::Create<engine::Prefab>(kShotTemplate, [](engine::GameObject& root) {
        auto* projectile = root.AddComponent<Projectile_Straight>();
        projectile->SetSpeed(kShotSpeed);
        projectile->SetDamageTeam(DamageTeam::Enemy);
        auto* damage = root.AddComponent<ProjectileHit_Damage>();
        damage->SetProjectile(projectile);
        damage->SetDamage(1);
    });
}

// An enemy post that fires a straight shot at the hero every kCrystalTurretInterval seconds while he
// is within its range, unless it is encased in crystal.
class SandboxTurret : public engine::Component {
public:
    // Must be called before the turret can do anything: until both references are set, Update
    // returns at once.
    void Aim(Actor& hero, Actor_CrystalEncasable& encasable) {
        hero_ = &hero;
        encasable_ = &encasable;
    }

private:
    void Update() override {
        const Actor* hero = hero_.Get();
        const Actor_CrystalEncasable* encasable = encasable_.Get();
        if (!hero || !encasable) return;
        const bool encased = encasable->encased();
        // Acts on the change alone, so being encased or breaking free is one line in the log and
        // not one a frame.
        if (encased != encased_) {
            encased_ = encased;
            if (encased)
                engine::Log::Message("{} is encased in crystal and stops firing", gameObject().name());
            else
                engine::Log::Message("{} breaks free of its crystal", gameObject().name());
        }
        // The timer also runs while the turret is encased or the hero is out of range. The first
        // shot therefore leaves as soon as he comes near or the crystal goes, provided 0.8 s have
        // already passed.
        timer_ += engine::Time::deltaTime();
        // The turret's position is the centre of its box, 0.8 m above the ledge, so 1.2 - 0.8 =
        // 0.4 m is added to reach the muzzle's height.
        const engine::Vector3 muzzle =
            transform().position() + engine::Vector3(0, kMuzzleHeight - kTurretHeight / 2, 0);
        const engine::Vector3 toHero =
            hero->transform().position() + engine::Vector3(0, kMuzzleHeight, 0) - muzzle;
        // The distance includes height. With the turret at z 34 and a range of 30 m, a hero on its
        // line and level with it comes under fire from z 4 on, just before the far edge at z 5.
        if (encased || timer_ < kCrystalTurretInterval || glm::length(toHero) > kCrystalTurretRange) return;
        // Starting again from zero drops any overshoot, so two shots are never closer together
        // than the interval.
        timer_ = 0;
        // Level shots: aimed across the ground plane at the hero, at his chest's height above the ledge.
        const engine::Vector3 flat(toHero.x, 0, toHero.z);
        engine::GameObject* shot =
            engine::Instantiate(*Shot(), muzzle, engine::math::LookRotation(glm::normalize(flat)));
        if (Projectile* projectile = shot->GetComponent<Projectile>()) {
            projectile->InitializeActor(actor_.Get());
            projectile->Fire();
        }
        // Every shot is counted but the first alone is logged, which keeps a long exchange to a
        // single line.
        if (++shots_ == 1)
            engine::Log::Message("{} opens fire on {}", gameObject().name(), hero->gameObject().name());
    }
    void Start() override { actor_ = gameObject().GetComponent<Actor>(); }

    engine::Ref<Actor> hero_;
    engine::Ref<Actor> actor_;
    engine::Ref<Actor_CrystalEncasable> encasable_;
    float timer_ = 0;
    int shots_ = 0;
    bool encased_ = false;
};

// Switches nothing; says in the log what the hint, the form switch and the crystal abilities do.
class CrystalReport : public engine::Component {
public:
    // Gives the report its hero; Update does nothing until then.
    void Watch(Actor& hero) { hero_ = &hero; }

private:
    // Polls the hero each frame and compares with what was seen last, so each change gives one
    // line. Abilities are looked up afresh every time and may be absent. For moments that polling
    // could miss, such as a hit on the wall, it subscribes to the ability's own events.
    void Update() override {
        Actor* hero = hero_.Get();
        if (!hero) return;
        if (const auto* hint = hero->GetBehaviour<Actor_AlienAbilityDetection>()) {
            const AlienData* named = hint->displayedAlien();
            if (named != named_.Get() && named)
                Say(fmt::format("is shown the ability hint: {}", named->alienID()));
            // Stored even when it is null, so a hint that disappears and comes back is logged a
            // second time.
            named_ = hint->displayedAlien();
        }
        const Actor_Transformation* forms = hero->GetBehaviour<Actor_Transformation>();
        const AlienData* form = forms ? forms->currentAlien() : nullptr;
        // Nothing is remembered at first, so the form he starts in is logged as well, on the first
        // frame that finds it.
        if (form != form_.Get() && form) Say(fmt::format("takes the form {}", form->alienID()));
        form_ = forms ? forms->currentAlien() : nullptr;

        // Subscribes when an ability other than the remembered one turns up. The old reference is
        // kept while the lookup finds nothing, so the same ability coming back does not get a
        // second listener and double lines.
        if (Actor_CrystalBridge* bridge = hero->GetBehaviour<Actor_CrystalBridge>();
            bridge && bridge != bridge_.Get()) {
            bridge_ = bridge;
            bridge->startedBridgingEvent().AddListener(this, &CrystalReport::Bridging);
        }
        if (const Actor_CrystalBridge* bridge = bridge_.Get()) {
            const bool bridging = bridge->bridgeState() == Actor_CrystalBridge::BridgeState::Bridging;
            // The start of a bridge is told by its event; the end is found here, when the state
            // was bridging last frame and no longer is.
            if (bridging_ && !bridging) Say(fmt::format("stops bridging at {}", WhereToATenth(Feet())));
            bridging_ = bridging;
        }
        if (Actor_CrystalShield* shield = hero->GetBehaviour<Actor_CrystalShield>();
            shield && shield != shield_.Get()) {
            shield_ = shield;
            shield->activateShieldEvent().AddListener(this, &CrystalReport::Raising);
        }
        if (const Actor_CrystalShield* shield = shield_.Get()) {
            // Listeners belong to a single wall, so each newly raised wall has to be subscribed
            // to; the remembered one is skipped on later frames.
            CrystalShield* wall = shield->currentShield();
            if (wall && wall != wall_.Get()) {
                wall_ = wall;
                wall->takeDamageEvent().AddListener(this, &CrystalReport::WallHit);
                wall->destroyEvent().AddListener(this, &CrystalReport::WallGone);
            }
        }
        if (const Actor_CrystalShoot* shoot = hero->GetBehaviour<Actor_CrystalShoot>()) {
            if (shoot->shooting() && !shooting_) Say("streams crystals");
            shooting_ = shoot->shooting();
        }
        const Actor_Movement* mover = hero->GetBehaviour<Actor_Movement>();
        const bool grounded = mover && mover->IsGrounded();
        // Looks for the frame of landing, past z 5, and reports it once. Landing on the bridge at
        // z 3, or on the pit's floor below, does not count, and neither does his first touch of
        // the near ledge.
        if (grounded && !grounded_ && Feet().z > kCrystalGapEndZ && !across_) {
            across_ = true;
            Say(fmt::format("stands across the gap at {}", WhereToATenth(Feet())));
        }
        grounded_ = grounded;
    }

    void Bridging() { Say(fmt::format("jumps and bridges from {}", WhereToATenth(Feet()))); }
    void Raising() { Say("raises a crystal wall"); }
    // Told before the hit is taken off: the integrity it had when struck.
    void WallHit(CrystalShield* const& wall) {
        Say(fmt::format("'s crystal wall is struck at {:.2f} s of integrity",
                        wall ? wall->integrity() : 0.0f));
    }
    void WallGone(CrystalShield* const&) { Say("'s crystal wall breaks"); }

    // The actor's position stands for his feet; without a hero it is the origin.
    engine::Vector3 Feet() const {
        const Actor* hero = hero_.Get();
        return hero ? hero->transform().position() : engine::Vector3(0, 0, 0);
    }
    // Puts the hero's name in front. Text that begins with an apostrophe follows without a space,
    // so "'s crystal wall breaks" becomes "Jory's crystal wall breaks", while "raises a crystal
    // wall" gets its space.
    void Say(const std::string& what) const {
        const Actor* hero = hero_.Get();
        const std::string name = hero ? hero->gameObject().name() : std::string("The hero");
        engine::Log::Message("{}{}{}", name, what.starts_with("'") ? "" : " ", what);
    }

    engine::Ref<Actor> hero_;
    engine::Ref<AlienData> named_, form_;
    engine::Ref<Actor_CrystalBridge> bridge_;
    engine::Ref<Actor_CrystalShield> shield_;
    engine::Ref<CrystalShield> wall_;
    bool bridging_ = false, shooting_ = false, grounded_ = false, across_ = false;
};

// Lays out the ground, the hint, the hero and the turret in that order. The turret and the report
// both take the hero's actor, so he has to be built before them.
void BuildSandboxCrystal(engine::Scene&) {
    Ledge("Near ledge", -20, kCrystalGapStartZ, 0);
    Ledge("Far ledge", kCrystalGapEndZ, 45, 0);
    // Fills the gap exactly, 8 m down, so a hero who misses the bridge lands on something.
    Ledge("Pit", kCrystalGapStartZ, kCrystalGapEndZ, -kCrystalPitDepth);
    const GlobalReferences* references = GlobalReferences::instance();

    // The hint's zone at the near edge names the crystal form.
    engine::GameObject* zone = engine::GameObject::Create("Gap Hint");
    zone->SetLayer(engine::LayerMask::NameToLayer("AlienAbilityDetection"));
    // Centred 1 m before the edge and 2 m deep, the zone covers z -2 to 0. The hero starts at z
    // -1, already inside it.
    zone->transform().SetPosition({0, 1, kCrystalGapStartZ - 1});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({6, 3, 2});
    // Without the global references there is no form to name, and the trigger box stays without
    // its detection zone.
    if (references) zone->AddComponent<AbilityDetectionZone>()->SetAlien(references->glasshornAlien.Get());

    HeroOptions jory;
    jory.name = kCrystalHeroName;
    jory.position = {0, 0.05f, kCrystalGapStartZ - 1};
    const Hero hero = BuildHero(jory);
    BuildPlayerHud(*hero.actor);  // with the hint's icon over him
    // The crystal form on its quick-switch slot (the left one, key 2), as a player would have set it.
    if (hero.transformation && references && references->glasshornAlien) {
        // Unlocking and enabling come before the slot is filled, so the form is one he may use by
        // the time it is assigned.
        hero.transformation->UnlockAllAliens();
        hero.transformation->EnableAllAliens();
        hero.transformation->AssignFavorite(references->glasshornAlien.Get(),
                                            Actor_Transformation::FavoriteDirection::Left);
    }

    engine::GameObject* turret = engine::GameObject::Create(kCrystalTurretName);
    turret->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    // Half its height above the ledge, so that the box stands on the ground.
    turret->transform().SetPosition({0, kTurretHeight / 2, kCrystalTurretZ});
    // Turned half round to face -z, towards the hero's side of the gap.
    turret->transform().SetRotation(engine::math::YawRotation(180));
    turret->AddComponent<engine::BoxCollider>()->SetSize({1, kTurretHeight, 1});
    Actor* actor = turret->AddComponent<Actor>();
    auto* encasable = turret->AddComponent<CrystalEncasable>();
    encasable->SetEncasingPrefab(CrystalEncasingTemplate());
    auto* encased = turret->AddComponent<Actor_CrystalEncasable>();
    encased->SetCrystalEncasable(encasable);
    // The encasable behaviour is handed to the actor once it has its crystal object and prefab;
    // the turret reads the same behaviour to know when to hold its fire.
    actor->SetActorBehaviours({encased});
    turret->AddComponent<SandboxTurret>()->Aim(*hero.actor, *encased);

    engine::GameObject::Create("Crystal Report")->AddComponent<CrystalReport>()->Watch(*hero.actor);
}

const engine::SceneRegistrar kSandboxCrystal(kCrystalSceneName, &BuildSandboxCrystal);

}  // namespace
}  // namespace veyran::content
