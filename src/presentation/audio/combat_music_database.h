#pragma once

#include <string>
#include <vector>

#include "combat/enemies/actor_enemy.h"
#include "foundation/utility/scriptable_object_singleton.h"

// The designers' table from the zone of the enemies being fought to its combat sounds: a mixer
// snapshot and a combat track, one row per zone in which enemies can be fought.
class CombatMusicDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<CombatMusicDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    struct CombatMusicSet {
        EnemyZone zone = EnemyZone::Forest;
        std::string fmodSnapshot;  // "snapshot:/..." path
        std::string fmodEvent;     // "event:/..." path of the combat track
    };

    // ---- Queries ----------------------------------------------------------------------------------
    // The first row of the zone, or null when it has none.
    const CombatMusicSet* FindSet(EnemyZone zone) const;
    // The snapshot, respectively the track, of the first row of the zone; empty when it has none.
    std::string GetSnapshotByZone(EnemyZone zone) const;
    std::string GetEventByZone(EnemyZone zone) const;

    std::vector<CombatMusicSet> combatMusicSets;  // authored
};
