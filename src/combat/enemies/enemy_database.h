#pragma once

#include <vector>

#include "combat/enemies/actor_enemy.h"
#include "engine/core/object.h"
#include "foundation/utility/scriptable_object_singleton.h"

namespace engine {
class Prefab;
}

// The enemy templates of every kind in every world zone, normal and elite.
class EnemyDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<EnemyDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    struct ZoneEntry {
        EnemyZone zone = EnemyZone::Forest;
        engine::Ref<engine::Prefab> prefab;
        engine::Ref<engine::Prefab> elitePrefab;
    };
    struct EnemySet {
        EnemyType type = EnemyType::Simple1;
        std::vector<ZoneEntry> zones;
    };

    // The first set of the kind, then its first entry for the zone; none when either is missing.
    const engine::Prefab* GetEnemyPrefab(EnemyZone zone, EnemyType type) const;
    const engine::Prefab* GetEliteEnemyPrefab(EnemyZone zone, EnemyType type) const;

    std::vector<EnemySet> enemySets;  // authored

private:
    const ZoneEntry* Find(EnemyZone zone, EnemyType type) const;
};
