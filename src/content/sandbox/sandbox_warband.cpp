// The warband: a sandbox scene with an enemy camp of every kind. A hero on a floor, with the sandbox
// hero's swings and lock-on; a few steps ahead he crosses the camp's edge and wakes it: a grunt, a
// shield bearer, a slicer, a flyer, a warper and the climbable giant, which he beats with his combos.
//
//   ./run play --scene SandboxWarband --input-script app/warband.input --frames 6000

#include "content/sandbox/sandbox_warband.h"

#include <iterator>
#include <string>
#include <vector>

#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/enemy_database.h"
#include "combat/enemies/enemy_spawn.h"
#include "combat/enemies/enemy_spawn_group.h"
#include "combat/enemies/trigger_object_spawn_group.h"
#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_enemy_kinds.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_grunts.h"
#include "content/sandbox/sandbox_hero_animation.h"
#include "content/sandbox/sandbox_hud.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_behaviour.h"

namespace veyran::content {

using namespace Corvo::Common::GameEvents;

namespace {

constexpr float kCampAhead = 9;     // metres ahead of the hero's start
constexpr float kEdgeAhead = 2.5f;  // metres: the camp's edge, a few steps ahead of him
constexpr float kSpacing = 2.5f;    // metres between two points of the camp
constexpr EnemyZone kZone = EnemyZone::Forest;

void BuildFloor() {
    engine::GameObject* floor = engine::GameObject::Create("Warband Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
}

void BuildCamp() {
    AddSandboxWarbandKindsToDatabase(kZone);

    engine::CreationBatch batch;
    const engine::Vector3 camp{0, 0, kCampAhead};
    engine::GameObject* object = engine::GameObject::Create("Warband Camp");
    object->transform().SetPosition(camp);
    auto* group = object->AddComponent<EnemySpawnGroup>();
    constexpr int kCount = static_cast<int>(std::size(kSandboxWarbandPosts));
    for (int i = 0; i < kCount; ++i) {
        const SandboxWarbandPost& post = kSandboxWarbandPosts[i];
        engine::GameObject* point = engine::GameObject::Create("Warband Point " + std::to_string(i + 1));
        const float across = kSpacing * (static_cast<float>(i) - (kCount - 1) / 2.0f);
        point->transform().SetPosition(camp + engine::Vector3(across, post.halfHeight + 0.1f, 0));
        point->transform().SetEulerAngles({0, 180, 0});  // facing the hero
        point->transform().SetParent(&object->transform(), true);
        auto* spawn = point->AddComponent<EnemySpawn>();
        spawn->type = post.type;
        spawn->zone = kZone;
    }
    auto* defeated = engine::Assets::Create<GameEventData>("Sandbox/WarbandDefeated");
    group->_triggersOnComplete.emplace_back(defeated);
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventTrigger coins(globals->coinsGainEvent.Get());
        coins.ints.push_back({"Coins", kSandboxWarbandCoins});
        group->_triggersOnComplete.push_back(std::move(coins));
    }
    auto* report = object->AddComponent<SandboxReport>();
    report->SetGameEvent(defeated);
    report->SetLine([](const GameEventInfo&) { return std::string("The warband camp is defeated"); });

    engine::GameObject* edge = engine::GameObject::Create("Warband Camp Edge");
    edge->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    edge->transform().SetPosition({0, 1, kEdgeAhead});
    auto* box = edge->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({60, 2, 1});
    edge->AddComponent<TriggerObjectSpawnGroup>()->_spawner = group;
}

void BuildWarband(engine::Scene&) {
    BuildFloor();
    BuildSandboxFighter({0, 0.5f, 0});
    BuildCamp();
}

const engine::SceneRegistrar kWarband("SandboxWarband", &BuildWarband);

}  // namespace

void AddSandboxWarbandKindsToDatabase(EnemyZone zone) {
    // The zone's grunts may be in the database already (the arena's horde, the forest's camp).
    if (const auto* database = engine::Assets::Find<EnemyDatabase>("EnemyDatabase");
        !database || !database->GetEnemyPrefab(zone, EnemyType::Simple1))
        AddSandboxGruntsToDatabase(zone);
    AddSandboxEnemyKindsToDatabase(zone);
}

}  // namespace veyran::content
