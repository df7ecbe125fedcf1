// The arena: a second sandbox scene for the fights of the minigames. A hero on a floor, with the
// sandbox hero's swings and lock-on, and a horde minigame that a game event starts two seconds in:
// two waves of grunts (the first point of each wave elite), which he beats with his combos; beating
// it reveals an enemy camp's reward crystal, which he breaks.
//
//   ./run play --scene SandboxArena --input-script app/arena.input --frames 2700

#include "content/sandbox/sandbox_arena.h"

#include <string>
#include <vector>

#include "combat/attacks/attack_target.h"
#include "combat/camps/reward_crystal.h"
#include "combat/camps/void_camp_data.h"
#include "combat/camps/void_camp_database.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/enemy_spawn.h"
#include "combat/enemies/enemy_spawn_group_horde.h"
#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_grunts.h"
#include "content/sandbox/sandbox_hero_animation.h"
#include "content/sandbox/sandbox_hud.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_behaviour.h"
#include "player/camera/camera_zone.h"
#include "story/activities/minigame_horde_mode.h"
#include "story/activities/minigames.h"

namespace veyran::content {

using namespace Corvo::Common::GameEvents;

namespace {

constexpr float kStartAfter = 2;       // real seconds into the run
constexpr float kWaveAhead = 9;        // metres ahead of the hero the waves come from
constexpr float kPointSpacing = 2.5f;  // metres between two points of a wave
constexpr float kCrystalAhead = 2;     // metres ahead of the hero the camp's crystal stands
constexpr float kCrystalHealth = 3;    // health points: three of his blows

GameEventData* Event(const char* name) {
    if (auto* event = engine::Assets::Find<GameEventData>(name)) return event;
    return engine::Assets::Create<GameEventData>(name);
}

// One wave's group of horde points in a row across +z, under the horde's root.
void AddWave(engine::GameObject& horde, Minigame_HordeMode& minigame, const std::string& name, int points) {
    engine::GameObject* wave = engine::GameObject::Create(name);
    wave->transform().SetParent(&horde.transform(), false);
    auto* group = wave->AddComponent<EnemySpawnGroup_Horde>();
    for (int i = 0; i < points; ++i) {
        engine::GameObject* point = engine::GameObject::Create(name + " point " + std::to_string(i + 1));
        point->transform().SetParent(&wave->transform(), false);
        const float across = kPointSpacing * (static_cast<float>(i) - static_cast<float>(points - 1) / 2);
        point->transform().SetLocalPosition({across, 1.1f, kWaveAhead});
        point->transform().SetLocalEulerAngles({0, 180, 0});  // facing the hero
        auto* spawn = point->AddComponent<EnemySpawn_Horde>();
        spawn->type = EnemyType::Simple1;
        spawn->zone = EnemyZone::Forest;
    }
    minigame._waves.push_back({group});
}

engine::Prefab* HordeTemplate() {
    return engine::Assets::Create<engine::Prefab>("Sandbox/Horde", [](engine::GameObject& root) {
        auto* horde = root.AddComponent<Minigame_HordeMode>();
        AddWave(root, *horde, "First wave", 2);
        AddWave(root, *horde, "Second wave", 3);
        horde->_triggersOnComplete.emplace_back(Event("Sandbox/HordeBeaten"));
        if (const GlobalReferences* globals = GlobalReferences::instance()) {
            GameEventTrigger coins(globals->coinsGainEvent.Get());
            coins.ints.push_back({"Coins", kSandboxHordeCoins});
            horde->_triggersOnComplete.push_back(std::move(coins));
        }
    });
}

// The enemy camp's reward crystal, a few metres ahead of the hero behind its shield: the horde's
// defeat reveals it with a short camera cut, and his blows break it, which pays its reward.
void BuildCamp() {
    auto* database = engine::Assets::Find<VoidCampDatabase>("VoidCampDatabase");
    if (!database) database = engine::Assets::Create<VoidCampDatabase>("VoidCampDatabase");
    auto* data = engine::Assets::Create<VoidCampData>("Sandbox/ArenaCamp");
    data->id = "camp.arena";
    database->databaseEntries.push_back({data->id, data});

    engine::CreationBatch batch;
    engine::GameObject* root = engine::GameObject::Create("Arena Crystal");
    root->transform().SetPosition({0, 0, kCrystalAhead});
    auto child = [root](const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetParent(&root->transform(), false);
        return object;
    };
    engine::GameObject* body = child("Camp Crystal");
    body->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
    body->transform().SetLocalPosition({0, 1, 0});
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 2, 1});
    box->SetIsTrigger(true);
    auto* hitboxRoot = body->AddComponent<HitboxRoot>();  // shown only while the shield is down
    hitboxRoot->AssignDamageTeam(DamageTeam::Enemy);
    body->AddComponent<HitboxCollider>()->SetRoot(hitboxRoot);
    auto* zone = engine::GameObject::Create("Arena Crystal Camera")->AddComponent<CameraZone>();
    zone->_transitionLength = 0;

    auto* crystal = root->AddComponent<RewardCrystal>();
    crystal->voidCampData = data;
    crystal->_startingHealth = kCrystalHealth;
    crystal->_hitbox = hitboxRoot;
    crystal->_mesh = child("Arena Crystal Mesh");
    crystal->_brokenMesh = child("Arena Crystal Shards");
    crystal->_spawnPoint = child("Arena Crystal Reward Point");
    crystal->_shield = child("Arena Crystal Shield");
    crystal->_revealRewardCrystalEvent = Event("RevealRewardCrystal");
    crystal->_cameraZone = zone;
    crystal->_attackTarget = body->AddComponent<AttackTarget>();  // the lock-on finds it by its collider
    crystal->_eventsOnBreak.emplace_back(Event("Sandbox/CrystalBroken"));
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventTrigger coins(globals->coinsGainEvent.Get());
        coins.ints.push_back({"Coins", kSandboxCrystalCoins});
        crystal->_eventsOnBreak.push_back(std::move(coins));
    }
    root->AddComponent<SandboxCrystalReport>();
    auto* broken = root->AddComponent<SandboxReport>();
    broken->SetGameEvent(Event("Sandbox/CrystalBroken"));
    broken->SetLine([](const GameEventInfo&) { return std::string("The camp's crystal breaks"); });

    // Beating the horde reveals the crystal, a second later.
    GameEventTrigger reveal(Event("RevealRewardCrystal"), 1.0f, TimeType::Scaled);
    reveal.objects.push_back({RewardCrystal::kCrystalPayload, root});
    GameEventManager::AddListener(Event("Sandbox/HordeBeaten"), root, [reveal](const GameEventInfo&) {
        GameEventManager::Execute(GameEventTriggerList{reveal});
    });
}

void BuildFloor() {
    engine::GameObject* floor = engine::GameObject::Create("Arena Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
}

void BuildArena(engine::Scene&) {
    BuildFloor();
    AddSandboxGruntsToDatabase(EnemyZone::Forest);
    HeroOptions jory;
    jory.position = {0, 0.5f, 0};
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));
        AddSandboxHeroAnimation(hero, behaviours);  // no stray blow here
    };
    const Hero hero = BuildHero(jory);
    BuildSandboxHud(*hero.actor, nullptr);  // no dummy here: its bar stays hidden
    BuildCamp();

    {
        engine::CreationBatch batch;  // receivers subscribe as they wake
        engine::GameObject* reports = engine::GameObject::Create("Horde reports");
        reports->AddComponent<SandboxHordeReport>();
        auto* beaten = reports->AddComponent<SandboxReport>();
        beaten->SetGameEvent(Event("Sandbox/HordeBeaten"));
        beaten->SetLine([](const GameEventInfo&) { return std::string("The horde is beaten"); });
    }
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventTrigger start(globals->startMinigameEvent.Get(), kStartAfter, TimeType::Unscaled);
        start.objects.push_back({"MinigamePrefab", HordeTemplate()});
        GameEventManager::Execute(GameEventTriggerList{start});
    }
}

const engine::SceneRegistrar kArena("SandboxArena", &BuildArena);

}  // namespace

void SandboxCrystalReport::Start() {
    _crystal = gameObject().GetComponent<RewardCrystal>();
}

void SandboxCrystalReport::Update() {
    const RewardCrystal* crystal = _crystal.Get();
    if (!crystal) return;
    if (crystal->shieldDown() != _shieldDown)
        engine::Log::Message("The camp's crystal is {}",
                             crystal->shieldDown() ? "revealed: its shield drops" : "behind its shield");
    if (crystal->cutRunning() != _cut)
        engine::Log::Message("Camera cut to the crystal {}", crystal->cutRunning() ? "begins" : "ends");
    if (crystal->currentHealth() < _health && !crystal->broken())
        engine::Log::Message("The crystal is struck: {:.0f} of {:.0f} left", crystal->currentHealth(),
                             kCrystalHealth);
    _shieldDown = crystal->shieldDown();
    _cut = crystal->cutRunning();
    _health = crystal->currentHealth();
}

void SandboxHordeReport::Start() {
    Minigames::minigameStartedEvent().AddListener(this, &SandboxHordeReport::MinigameStarted);
}

void SandboxHordeReport::MinigameStarted(Minigame* minigame) {
    auto* horde = dynamic_cast<Minigame_HordeMode*>(minigame);
    if (!horde) return;
    engine::Log::Message("Horde: started, {} waves", horde->totalWaveCount());
    horde->waveStartedEvent().AddListener(this, &SandboxHordeReport::WaveStarted);
}

void SandboxHordeReport::WaveStarted(int wave) {
    const auto* horde = dynamic_cast<const Minigame_HordeMode*>(Minigames::currentMinigame());
    engine::Log::Message("Horde: wave {} of {}", wave + 1, horde ? horde->totalWaveCount() : 0);
}

}  // namespace veyran::content
