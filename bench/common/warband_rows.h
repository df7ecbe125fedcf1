#pragma once

// The fight of the warband benches: two players side by side at the origin and the warband
// sandbox's kinds (from its templates) in rows of ten north of them, the kinds taking turns along
// each row, all facing the players. The sandbox's own log reports are taken off the enemies: the
// frame is theirs, not the log's. The floor under them is the caller's.
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/enemy_database.h"
#include "content/sandbox/sandbox_grunts.h"
#include "content/sandbox/sandbox_warband.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "player/actor/actor.h"
#include "simple_bodies.h"

namespace veyran::bench {

inline constexpr float kWarbandPlayerHalfHeight = 1.0f;  // a player's capsule centre to feet

// The players (health `playerHealth`) at x = -3 and 3, and `count` enemies of `zone`'s kinds.
inline std::vector<engine::GameObject*> AddWarbandRows(EnemyZone zone, int count, float playerHealth) {
    {
        engine::CreationBatch batch;
        AddSimplePlayer("Player 1", {-3, kWarbandPlayerHalfHeight, 0}, kWarbandPlayerHalfHeight,
                        playerHealth);
        AddSimplePlayer("Player 2", {3, kWarbandPlayerHalfHeight, 0}, kWarbandPlayerHalfHeight, playerHealth);
    }
    content::AddSandboxWarbandKindsToDatabase(zone);
    const EnemyDatabase* database = EnemyDatabase::instance();
    constexpr int kKinds = static_cast<int>(std::size(content::kSandboxWarbandPosts));
    std::vector<engine::GameObject*> enemies;
    for (int i = 0; i < count; ++i) {
        const content::SandboxWarbandPost& post = content::kSandboxWarbandPosts[i % kKinds];
        const engine::Prefab* kind = database ? database->GetEnemyPrefab(zone, post.type) : nullptr;
        if (!kind) std::abort();
        const engine::Vector3 feet((i % 10) * 3.0f - 13.5f, 0, (i / 10) * 3.0f + 6);
        engine::GameObject* enemy = engine::Instantiate(
            *kind, feet + engine::Vector3(0, post.halfHeight + 0.1f, 0), engine::math::YawRotation(180));
        enemy->SetName("Enemy " + std::to_string(i));
        Actor* actor = enemy->GetComponent<Actor>();
        if (auto* report = enemy->GetComponent<content::SandboxGruntReport>()) {
            actor->RemoveBehaviour(report);
            engine::DestroyImmediate(report);
        }
        enemies.push_back(enemy);
    }
    return enemies;
}

// The share of `enemies` in aggro (1: all of them).
inline double WarbandAggroedShare(const std::vector<engine::GameObject*>& enemies) {
    int aggroed = 0;
    for (const engine::GameObject* enemy : enemies) {
        const Actor* actor = enemy->GetComponent<Actor>();
        const Actor_Enemy* brain = actor ? actor->GetBehaviour<Actor_Enemy>() : nullptr;
        if (brain && brain->aggroed()) ++aggroed;
    }
    return enemies.empty() ? 0.0 : static_cast<double>(aggroed) / static_cast<double>(enemies.size());
}

}  // namespace veyran::bench
