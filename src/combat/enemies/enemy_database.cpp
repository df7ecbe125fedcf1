#include "combat/enemies/enemy_database.h"

#include "engine/scene/prefab.h"

const EnemyDatabase::ZoneEntry* EnemyDatabase::Find(EnemyZone zone, EnemyType type) const {
    for (const EnemySet& set : enemySets) {
        if (set.type != type) continue;
        // Only the first set of a kind counts, even when a later one has the zone.
        for (const ZoneEntry& entry : set.zones)
            if (entry.zone == zone) return &entry;
        return nullptr;
    }
    return nullptr;
}

const engine::Prefab* EnemyDatabase::GetEnemyPrefab(EnemyZone zone, EnemyType type) const {
    const ZoneEntry* entry = Find(zone, type);
    return entry ? entry->prefab.Get() : nullptr;
}

const engine::Prefab* EnemyDatabase::GetEliteEnemyPrefab(EnemyZone zone, EnemyType type) const {
    const ZoneEntry* entry = Find(zone, type);
    return entry ? entry->elitePrefab.Get() : nullptr;
}
