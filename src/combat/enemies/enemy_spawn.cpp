/*
 * Makes one enemy from the database template for the point's zone and type, and later removes it.
 * Spawn chooses elite or normal, instantiates at the point, tells the Actor_Enemy its origin, then
 * moves the object into the game scene. enemySpawned and enemyInstance carry the result to
 * Despawn, which resets both so the point can spawn again.
 */
#include "combat/enemies/enemy_spawn.h"

#include <algorithm>

#include "combat/enemies/enemy_database.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "engine/scenes/scene_manager.h"
#include "engine/scenes/scenes.h"
#include "foundation/utility/extra_math.h"
#include "progression/economy/stats.h"
#include "story/activities/peaceful_mode.h"

using Corvo::Common::Utility::ExtraMath;

namespace {
constexpr float kEliteChanceAtLevel0 = -0.1f;
constexpr float kEliteChanceAtMaxLevel = 1.25f;
constexpr float kEliteChanceCap = 0.666f;
constexpr const char* kGameScene = "Game";
}  // namespace

bool EnemySpawn::EliteEnemy() {
    const float r = engine::Random::Value();
    // The line runs from -0.1 to 1.25 and is then clamped. With a maximum level of 60, for
    // example, level 20 gives -0.1 + 1.35 / 3 = 0.35. The negative start keeps the lowest levels
    // free of elites.
    const float chance = std::clamp(ExtraMath::Map(static_cast<float>(Stats::GetCharacterLevel()), 0,
                                                   static_cast<float>(Stats::GetMaxCharacterLevel()),
                                                   kEliteChanceAtLevel0, kEliteChanceAtMaxLevel),
                                    0.0f, kEliteChanceCap);
    return r < chance;
}

void EnemySpawn::Spawn() {
    // Returns before the flag is set, so the point still counts as unspawned.
    if (PeacefulMode::enabled()) return;
    enemySpawned = true;
    // Virtual: a horde point answers with its wave's mark instead of a draw.
    const bool elite = EliteEnemy();
    const EnemyDatabase* database = EnemyDatabase::instance();  // logs when none is loaded
    if (database == nullptr) return;
    const engine::Prefab* prefab =
        elite ? database->GetEliteEnemyPrefab(zone, type) : database->GetEnemyPrefab(zone, type);
    if (prefab == nullptr) {
        engine::Log::Error(
            "EnemySpawn on \"{}\": the enemy database has no {} template of kind {} in zone {}; nothing is "
            "spawned there.",
            gameObject().name(), elite ? "elite" : "normal", static_cast<int>(type), static_cast<int>(zone));
        return;
    }
    engine::GameObject* enemy =
        engine::Instantiate(*prefab, transform().position(), transform().rotation(), nullptr);
    enemyInstance = enemy;
    if (enemy == nullptr) return;
    if (Actor_Enemy* actorEnemy = enemy->GetComponent<Actor_Enemy>()) {
        // Takes the point's own scene, not the one the enemy is moved to below.
        const engine::Scene* own = gameObject().scene();
        actorEnemy->AssignSceneSpawnedIn(own ? own->name() : std::string());
        actorEnemy->AssignEnemyZone(zone);
    } else {
        engine::Log::Error("EnemySpawn on \"{}\": template \"{}\" has no Actor_Enemy on its root.",
                           gameObject().name(), prefab->name());
    }
    // Headless fixtures may have no "Game" scene; the enemy then stays where it was made.
    if (engine::Scene* game = engine::Scenes::GetSceneByName(kGameScene))
        engine::Scenes::MoveGameObjectToScene(*enemy, *game);
}

void EnemySpawn::Despawn() {
    if (!enemySpawned) return;
    // The reference is empty if the enemy was already destroyed or never made, and then only the
    // state is reset.
    if (engine::GameObject* enemy = enemyInstance.Get()) engine::Destroy(enemy);
    enemyInstance = nullptr;
    enemySpawned = false;
}
