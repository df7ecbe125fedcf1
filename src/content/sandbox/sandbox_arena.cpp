// The arena: a second sandbox scene for the fights of the minigames. A hero on a floor, with the
// sandbox hero's swings and lock-on, and a horde minigame that a game event starts two seconds in:
// two waves of grunts (the first point of each wave elite), which he beats with his combos.
//
//   ./run play --scene SandboxArena --input-script app/arena.input --frames 2700

#include "content/sandbox/sandbox_arena.h"

#include <string>
#include <vector>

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
#include "story/activities/minigame_horde_mode.h"
#include "story/activities/minigames.h"

namespace veyran::content {

using namespace Corvo::Common::GameEvents;

namespace {

constexpr float kStartAfter = 2;       // real seconds into the run
constexpr float kWaveAhead = 9;        // metres ahead of the hero the waves come from
constexpr float kPointSpacing = 2.5f;  // metres between two points of a wave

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
        AddSandboxHeroAnimation(hero, behaviours, 0);  // no stray blow here
    };
    const Hero hero = BuildHero(jory);
    BuildSandboxHud(*hero.actor, nullptr);  // no dummy here: its bar stays hidden

    {
        engine::CreationBatch batch(engine::Runtime::Current().world());  // receivers subscribe as they wake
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
