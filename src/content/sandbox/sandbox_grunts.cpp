/*
 * Puts together the sandboxes' melee grunts in two ways. A camp's grunts are prefabs filed in the
 * enemy database by type and zone; its spawn points carry just that pair, a tripwire starts the
 * group, and clearing it sends the reward events. A sentry is built straight into the world
 * instead, part by part, and its health is handed back for the caller to watch. Both kinds share
 * the voice and the simple melee brain, while the log report and the common enemy parts serve the
 * camp's kind.
 */
#include "content/sandbox/sandbox_grunts.h"

#include <string>
#include <utility>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action_hurtbox.h"
#include "combat/attacks/attack_target.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_ai_simple.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "combat/enemies/enemy_database.h"
#include "combat/enemies/enemy_spawn.h"
#include "combat/enemies/enemy_spawn_group.h"
#include "combat/enemies/trigger_object_spawn_group.h"
#include "content/sandbox/sandbox_menus.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement_hover.h"
#include "player/movement/actor_movement_simple.h"
#include "player/movement/char_control_events_actor.h"
#include "player/traversal/grappling_point.h"
#include "progression/economy/item_data.h"

namespace veyran::content {
namespace {

using namespace Corvo::Common::GameEvents;

constexpr float kGruntHalfHeight = 1.0f;  // metres from the capsule's centre to its feet
constexpr float kGruntSpacing = 2.5f;     // metres between two points of the camp
constexpr float kGruntRunSpeed = 4;       // metres per second
constexpr float kGruntTurnSpeed = 360;    // degrees per second
constexpr float kGruntAggroDistance = 30;
constexpr float kGruntLiesFor = 1.5f;  // seconds a fallen grunt lies before it goes

std::string Name(const engine::Object* object) {
    return object ? object->name() : std::string("(nobody)");
}

std::string Place(const engine::Vector3& at) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
}

// The enemy database outlives every scene, so what its rows name must too: a template made by a
// scene's build would otherwise go with that scene's assets, and the next game's camp would find a
// row naming nothing.
template <class... Args>
engine::Prefab* KeptPrefab(Args&&... args) {
    auto* prefab = engine::Assets::Create<engine::Prefab>(std::forward<Args>(args)...);
    prefab->SetKeepLoaded(true);
    return prefab;
}

// A grunt's overhand blow: 0.8 s, striking a box a metre ahead between 0.4 s and 0.55 s.
const engine::Prefab* GruntSwing() {
    return SandboxEnemySwing("Sandbox/GruntSwing", kSandboxGruntBlow);
}

engine::Prefab* Gem() {
    return KeptPrefab("Sandbox/Gem", [](engine::GameObject& root) { root.AddComponent<SandboxGem>(); });
}

// The grunt: a capsule on the simple mover, its enemy, health and hitbox, the attack runner, the
// simple melee brain, a lock-on target and the report.
engine::Prefab* GruntTemplate(const std::string& name, float healthPoints, bool elite) {
    // The name alone decides a match, so health and rank count only when the template is first
    // made: asking for the same name later with 10 health instead of 5 still gives the one with 5.
    if (auto* made = engine::Assets::Find<engine::Prefab>(name)) return made;
    const engine::Prefab* swing = GruntSwing();
    engine::Prefab* gem = Gem();
    // Captured by copy, the numbers and prefab pointers stay usable after this call returns;
    // references to these locals would not.
    return KeptPrefab(name, [swing, gem, healthPoints, elite](engine::GameObject& root) {
        SandboxEnemyBody body;
        body.health = healthPoints;
        body.elite = elite;
        body.loot = gem;
        const SandboxEnemyParts parts = AddSandboxEnemyParts(root, body);
        auto* brain = root.AddComponent<Actor_EnemyAI_Simple>();
        brain->SetRunSpeed(kGruntRunSpeed);
        brain->SetRotateTowardsPlayerSpeed(kGruntTurnSpeed);
        brain->SetWeight(2);
        brain->SetGetHitCurve(engine::AnimationCurve::Constant(0, 1, 1));
        // Metres: it swings from touching distance out to 1.8, and the centre of the swing's box,
        // a metre ahead, lies inside that range.
        brain->SetAttackDistanceRange({0, 1.8f});
        brain->SetAttackPrefab(swing);
        parts.actor->SetActorBehaviours({parts.mover, parts.enemy, parts.health, parts.runner, parts.voice,
                                         brain, root.AddComponent<SandboxGruntReport>()});
    });
}

EnemyDatabase* Database() {
    if (auto* database = engine::Assets::Find<EnemyDatabase>("EnemyDatabase")) return database;
    return engine::Assets::Create<EnemyDatabase>("EnemyDatabase");
}

}  // namespace

// Gives a grunt its cries and returns the voice for the caller's behaviour list. The shield kind
// differs by one extra cry for a blow on the shield; after that both kinds go through the same
// three pairs of assignments by way of the base type.
Actor_Enemy_VO* AddGruntVoice(engine::GameObject& root, bool shield) {
    // The paths are in the shipped audio catalog. Every cry it has always plays, and it has no
    // spawn cry: a chance below 1 and the timing of an idle cry each draw from the shared random
    // generator, which the shipped camps' fights (and the scripts that play them) are paced by.
    Actor_Enemy_VO* voice = nullptr;
    if (shield) {
        auto* shieldVoice = root.AddComponent<Actor_Enemy_VO_Shield>();
        shieldVoice->_getHitShieldEvent = "event:/Enemies/Shield/ShieldHit";
        shieldVoice->_getHitShieldProbability = 1;
        voice = shieldVoice;
    } else {
        voice = root.AddComponent<Actor_Enemy_VO>();
    }
    voice->_attackEvent = "event:/Enemies/Grunt/Attack";
    voice->_attackProbability = 1;
    voice->_getHitEvent = "event:/Enemies/Grunt/GetHit";
    voice->_getHitProbability = 1;
    voice->_dieEvent = "event:/Enemies/Grunt/Die";
    voice->_dieProbability = 1;
    return voice;
}

// Adds what the sandbox enemies have in common and returns it in a struct, but neither a brain nor
// the actor's behaviour list: the caller adds its own brain and then calls SetActorBehaviours with
// these parts, as GruntTemplate does. The body picks the mover, size, health, loot, voice and the
// place of the hitbox.
SandboxEnemyParts AddSandboxEnemyParts(engine::GameObject& root, const SandboxEnemyBody& body) {
    SandboxEnemyParts parts;
    root.SetLayer(engine::LayerMask::NameToLayer("Actor"));
    parts.controller = root.AddComponent<engine::CharacterController>();
    parts.controller->SetRadius(body.radius);
    parts.controller->SetHeight(body.height);
    parts.actor = root.AddComponent<Actor>();
    // Two movers behind one field: the hovering one is given just the controller, while the
    // walking one also needs the component that carries the controller's events, so that is added
    // before it is linked.
    if (body.hover) {
        auto* hover = root.AddComponent<Actor_MovementHover>();
        hover->SetCharacterController(parts.controller);
        hover->SetHeightWiggle(0.1f, 1);
        parts.mover = hover;
    } else {
        auto* mover = root.AddComponent<Actor_MovementSimple>();
        mover->SetCharacterController(parts.controller);
        auto* events = root.AddComponent<CharControlEvents_Actor>();
        events->SetCharacterController(parts.controller);
        mover->SetCharacterControllerEvents(events);
        parts.mover = mover;
    }

    parts.enemy = root.AddComponent<Actor_Enemy>();
    parts.enemy->SetAggroDistance(kGruntAggroDistance);
    parts.enemy->SetElite(body.elite);
    parts.enemy->SetEnemyType(body.type);
    if (body.loot) parts.enemy->lootProbabilities().push_back({1, body.loot, kSandboxGemsPerGrunt, false});

    // The way from a hit to its owner: the collider names the root, the root names the actor, and
    // the health is told which root is its own. The team set here is the one the swings' hurtboxes
    // carry too.
    auto* hitboxRoot = root.AddComponent<HitboxRoot>();
    hitboxRoot->SetParentActor(parts.actor);
    hitboxRoot->AssignDamageTeam(DamageTeam::Enemy);
    // A separate object, since a game object has one layer and the root is already on "Actor".
    // Parented without keeping its world place, it sits at the origin of its parent, which is the
    // root unless the body names another.
    engine::GameObject* hitbox = engine::GameObject::Create(body.hitboxName);
    hitbox->transform().SetParent(&(body.hitboxParent ? *body.hitboxParent : root).transform(), false);
    hitbox->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
    auto* sphere = hitbox->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(body.hitboxRadius);
    sphere->SetIsTrigger(true);
    hitbox->AddComponent<HitboxCollider>()->SetRoot(hitboxRoot);
    parts.health = root.AddComponent<Actor_HealthAndDeath>();
    parts.health->SetMaxHealth(body.health);
    parts.health->SetHitboxRoots(hitboxRoot);
    parts.health->SetDestroyOnDie(true, kGruntLiesFor);

    auto* target = root.AddComponent<AttackTarget>();
    target->SetActor(parts.actor);
    target->SetRadius(body.radius);

    parts.runner = root.AddComponent<Actor_Attack>();
    parts.voice = AddGruntVoice(root, body.shieldVoice);
    return parts;
}

// Finds or makes a swing by name. As with the grunt templates, the first maker's damage sticks: a
// second call under the same name with another damage returns the existing prefab, so each
// strength needs a name of its own.
const engine::Prefab* SandboxEnemySwing(const std::string& name, float damage) {
    if (const engine::Prefab* made = engine::Assets::Find<engine::Prefab>(name)) return made;
    return KeptPrefab(name, [damage](engine::GameObject& root) {
        Attack* attack = root.AddComponent<Attack>();
        attack->SetTimeMode(Attack::TimeMode::Fixed);
        attack->SetLength(0.8f);
        engine::GameObject* box = engine::GameObject::Create("Grunt Swing Hurtbox");
        box->transform().SetParent(&root.transform(), false);
        box->transform().SetLocalPosition({0, 0, 1});
        box->transform().SetLocalScale({1.2f, 2, 1.2f});
        auto* hurtbox = box->AddComponent<AttackAction_Hurtbox>();
        // Opens halfway through the 0.8 seconds and lasts 0.15 seconds; the last 0.25 of the swing
        // can no longer strike.
        hurtbox->SetRange({0.4f, 0.55f});
        hurtbox->SetDamageAmount(damage);
        hurtbox->SetForce(2);
        hurtbox->SetDamageTeam(DamageTeam::Enemy);
    });
}

// Files a plain and an elite grunt under Simple1 for one zone. A spawn point has to carry the same
// type and zone to get them, as those of BuildSandboxGrunts do with Mountain.
void AddSandboxGruntsToDatabase(EnemyZone zone) {
    Database()->enemySets.push_back(
        {EnemyType::Simple1,
         {{zone, GruntTemplate("Sandbox/Grunt", kSandboxGruntHealth, false),
           GruntTemplate("Sandbox/EliteGrunt", kSandboxEliteGruntHealth, true)}}});
}

// ---- SandboxGruntReport ------------------------------------------------------------------------------

void SandboxGruntReport::AssignActorReferences(Actor* newActor) {
    // The base class takes the actor in first; after it come the name and the listeners. A part
    // that isn't there is passed over, and its events then go unlogged.
    ActorBehaviour::AssignActorReferences(newActor);
    if (!_kindName.empty()) {
        gameObject().SetName(_kindName);
    } else {
        // Named by where it stood in its group, as seen walking up to it along +z.
        const float x = transform().position().x;
        const Actor_Enemy* enemy = GetBehaviour<Actor_Enemy>();
        const std::string kind = enemy && enemy->elite() ? "Elite Grunt" : "Grunt";
        // The x is the world's, so the names fit a camp centred on x = 0: -2.5 gives "Left Grunt",
        // exactly 0.5 is still "Middle Grunt", and an elite at 2.5 is "Right Elite Grunt".
        gameObject().SetName((x < -0.5f ? "Left " : x > 0.5f ? "Right " : "Middle ") + kind);
    }
    if (auto* enemy = GetBehaviour<Actor_Enemy>()) {
        enemy->gainAggroEvent().AddListener(this, &SandboxGruntReport::GainedAggro);
        enemy->loseAggroEvent().AddListener(this, &SandboxGruntReport::LostAggro);
    }
    if (auto* runner = GetBehaviour<Actor_Attack>())
        runner->attackStartEvent().AddListener(this, &SandboxGruntReport::Swung);
    _health = GetBehaviour<Actor_HealthAndDeath>();
    if (Actor_HealthAndDeath* health = _health.Get()) {
        health->damageEvent().AddListener(this, &SandboxGruntReport::Hit);
        health->dieEvent().AddListener(this, &SandboxGruntReport::Died);
    }
}

void SandboxGruntReport::GainedAggro(Actor* target) {
    engine::Log::Message("{} aggroes on {}", gameObject().name(),
                         Name(target ? &target->gameObject() : nullptr));
}

void SandboxGruntReport::LostAggro(Actor* target) {
    engine::Log::Message("{} leaves {} be", gameObject().name(),
                         Name(target ? &target->gameObject() : nullptr));
}

void SandboxGruntReport::Swung(Attack*) {
    engine::Log::Message("{} swings at {}", gameObject().name(), Place(transform().position()));
}

// The amount comes from the event, the rest from the health as it stands when the event is heard.
// If the health is gone, both of its numbers are logged as 0.00.
void SandboxGruntReport::Hit(const DamageInfo& hit) {
    const Actor_HealthAndDeath* health = _health.Get();
    engine::Log::Message("{} took {:.2f} damage from {} ({:.2f} / {:.2f} left)", gameObject().name(),
                         hit.amount, Name(hit.source ? &hit.source->gameObject() : nullptr),
                         health ? health->currentHealth() : 0.0f, health ? health->maxHealth() : 0.0f);
}

void SandboxGruntReport::Died(const DamageInfo&) {
    engine::Log::Message("{} is defeated", gameObject().name());
}

// ---- SandboxGem --------------------------------------------------------------------------------------

void SandboxGem::Start() {
    engine::Log::Message("A gem drops at {}", Place(transform().position()));
}

// ---- Building ----------------------------------------------------------------------------------------

EnemySpawnGroup* BuildSandboxGrunts(const engine::Vector3& camp, float triggerZ) {
    // Rows first, since the points below name only a type and a zone and leave the prefab to the
    // database.
    AddSandboxGruntsToDatabase(EnemyZone::Mountain);

    engine::CreationBatch batch;
    engine::GameObject* object = engine::GameObject::Create("Grunt Camp");
    object->transform().SetPosition(camp);
    auto* group = object->AddComponent<EnemySpawnGroup>();
    for (int i = 0; i < kSandboxGrunts; ++i) {
        engine::GameObject* point = engine::GameObject::Create("Grunt Point " + std::to_string(i + 1));
        // Spreads the points evenly about the camp's centre. With three of them, (i - 1) times 2.5
        // gives -2.5, 0 and 2.5; dividing by 2.0f keeps the half step of an even count, such as
        // -1.25 and 1.25 for two.
        const float across = kGruntSpacing * (static_cast<float>(i) - (kSandboxGrunts - 1) / 2.0f);
        // A little above standing height: in a camp at y = 0 the centre is at 1.1 and the feet are
        // at 0.1, clear of the floor.
        point->transform().SetPosition(camp + engine::Vector3(across, kGruntHalfHeight + 0.1f, 0));
        point->transform().SetEulerAngles({0, 180, 0});  // facing down the road
        // The point was placed in world space, so the parenting has to keep that place: with
        // false, the camp's position would be added a second time.
        point->transform().SetParent(&object->transform(), true);
        auto* spawn = point->AddComponent<EnemySpawn>();
        spawn->type = EnemyType::Simple1;
        spawn->zone = EnemyZone::Mountain;
    }
    auto* defeated = engine::Assets::Create<GameEventData>("Sandbox/CampDefeated");
    group->_triggersOnComplete.emplace_back(defeated);
    // The camp's reward: coins, a power boost and a gem for his pack.
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        // Without the global references there are no rewards and no popup, and only the defeat
        // event is sent. With them this function adds five triggers: the defeat, the coins, two
        // items and the popup.
        GameEventTrigger coins(globals->coinsGainEvent.Get());
        coins.ints.push_back({"Coins", kSandboxCampCoins});
        group->_triggersOnComplete.push_back(std::move(coins));
        for (ItemData* item :
             {globals->powerConsumableItem.Get(), engine::Assets::Find<ItemData>("Items/Gem")}) {
            GameEventTrigger gain(globals->gainItemEvent.Get());
            gain.objects.push_back({"Item", item});
            gain.ints.push_back({"Count", 1});
            group->_triggersOnComplete.push_back(std::move(gain));
        }
        // A second later a popup asks whether to use the boost now.
        group->_triggersOnComplete.push_back(SandboxShowPopup(SandboxBoostQuestion(), 1.0f));
    }
    auto* report = object->AddComponent<SandboxReport>();
    report->SetGameEvent(defeated);
    report->SetLine([](const GameEventInfo&) { return std::string("The grunt camp is defeated"); });

    engine::GameObject* tripwire = engine::GameObject::Create("Grunt Camp Tripwire");
    tripwire->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    // The height is the world's, not the camp's: 2 tall about y = 1, the box stands on y = 0. Its
    // 80 metres reach 40 to either side of the camp's centre, so a hero coming up the road can
    // hardly miss it.
    tripwire->transform().SetPosition({camp.x, 1, triggerZ});
    auto* box = tripwire->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({80, 2, 1});
    tripwire->AddComponent<TriggerObjectSpawnGroup>()->_spawner = group;
    return group;
}

namespace {

constexpr float kSentryHalfHeight = 1.0f;  // metres from the capsule's centre to its feet

engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

// A sentry's overhand blow: 0.8 s, striking a box a metre ahead between 0.4 s and 0.55 s. Made once
// per run, for every sentry.
const engine::Prefab* SentryGruntSwing() {
    // A name apart from the camp's swing, so a sentry's blow keeps its own damage of 1 whatever
    // the camp's is set to.
    constexpr const char* kName = "SandboxSentryGrunt/Swing";
    if (const engine::Prefab* made = engine::Assets::Find<engine::Prefab>(kName)) return made;
    return engine::Assets::Create<engine::Prefab>(kName, [](engine::GameObject& root) {
        Attack* attack = root.AddComponent<Attack>();
        attack->SetTimeMode(Attack::TimeMode::Fixed);
        attack->SetLength(0.8f);
        engine::GameObject* box = Child(root, "Grunt Swing Hurtbox");
        box->transform().SetLocalPosition({0, 0, 1});
        box->transform().SetLocalScale({1.2f, 2, 1.2f});
        auto* hurtbox = box->AddComponent<AttackAction_Hurtbox>();
        hurtbox->SetRange({0.4f, 0.55f});
        hurtbox->SetDamageAmount(1);
        hurtbox->SetForce(2);
        hurtbox->SetDamageTeam(DamageTeam::Enemy);
    });
}

}  // namespace

// Builds one grunt in the world at once, with no template, database row or spawn point. It gets no
// loot and no report, so a caller who wants to log its fate follows the returned health, which
// also leads to the actor and so to the brain. The aggro distance is the caller's, and the place
// is given by the feet.
Actor_HealthAndDeath* BuildSentryGrunt(const engine::Vector3& feet, float yaw, float health,
                                       float aggroDistance, bool grappleable) {
    const engine::Prefab* swing = SentryGruntSwing();
    engine::GameObject* root = engine::GameObject::Create("Grunt");
    root->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    // From feet to centre: the grapple sandbox's feet at 3.1 put the centre at 4.1, and the
    // capsule of height 2 then reaches down to 3.1 again.
    root->transform().SetPosition(feet + engine::Vector3(0, kSentryHalfHeight, 0));
    root->transform().SetEulerAngles({0, yaw, 0});
    engine::CreationBatch batch(root->world());
    auto* controller = root->AddComponent<engine::CharacterController>();
    controller->SetRadius(0.4f);
    controller->SetHeight(2 * kSentryHalfHeight);
    Actor* actor = root->AddComponent<Actor>();
    auto* mover = root->AddComponent<Actor_MovementSimple>();
    mover->SetCharacterController(controller);
    auto* events = root->AddComponent<CharControlEvents_Actor>();
    events->SetCharacterController(controller);
    mover->SetCharacterControllerEvents(events);
    auto* enemy = root->AddComponent<Actor_Enemy>();
    enemy->SetAggroDistance(aggroDistance);
    auto* hitboxRoot = root->AddComponent<HitboxRoot>();
    hitboxRoot->SetParentActor(actor);
    hitboxRoot->AssignDamageTeam(DamageTeam::Enemy);
    engine::GameObject* body = Child(*root, "Grunt Hitbox");
    body->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
    auto* sphere = body->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.6f);
    sphere->SetIsTrigger(true);
    body->AddComponent<HitboxCollider>()->SetRoot(hitboxRoot);
    auto* hp = root->AddComponent<Actor_HealthAndDeath>();
    hp->SetMaxHealth(health);
    hp->SetHitboxRoots(hitboxRoot);
    auto* target = root->AddComponent<AttackTarget>();
    target->SetActor(actor);
    target->SetRadius(0.4f);
    auto* runner = root->AddComponent<Actor_Attack>();
    Actor_Enemy_VO* voice = AddGruntVoice(*root);
    auto* brain = root->AddComponent<Actor_EnemyAI_Simple>();
    brain->SetRunSpeed(0);  // a sentry: it keeps its post, turning to face whom it aggroes on
    brain->SetRotateTowardsPlayerSpeed(360);
    brain->SetWeight(2);
    brain->SetGetHitCurve(engine::AnimationCurve::Constant(0, 1, 1));
    brain->SetAttackDistanceRange({0, 1.8f});
    brain->SetAttackPrefab(swing);
    if (grappleable) {
        // A metre above its centre, pulling the grunt itself in.
        engine::GameObject* hook = Child(*root, "Grunt Grapple Point");
        // With a capsule 2 metres tall this is its very top: feet at 3.1 give a centre at 4.1 and
        // a hook at 5.1.
        hook->transform().SetLocalPosition({0, 1, 0});
        auto* point = hook->AddComponent<GrapplingPoint>();
        point->SetGrapplePointType(GrapplingPoint::GrapplePointType::PullToMe);
        point->SetParentActor(actor);
        brain->SetGrapplingPoint(point);
    }
    // Comes last, when each listed part exists. The controller, its events, the hitbox and the
    // lock-on target aren't listed; they are wired up by the setters above instead.
    actor->SetActorBehaviours({mover, enemy, hp, runner, voice, brain});
    return hp;
}

}  // namespace veyran::content
