/*
 * Scans the rows in order, so the earliest of duplicate zones wins; both string getters rely on
 * that search and return copies.
 */
#include "presentation/audio/combat_music_database.h"

// The pointer refers into the row vector and dangles once that reallocates.
const CombatMusicDatabase::CombatMusicSet* CombatMusicDatabase::FindSet(EnemyZone zone) const {
    for (const CombatMusicSet& set : combatMusicSets)
        if (set.zone == zone) return &set;
    return nullptr;
}

std::string CombatMusicDatabase::GetSnapshotByZone(EnemyZone zone) const {
    const CombatMusicSet* set = FindSet(zone);
    return set ? set->fmodSnapshot : std::string();
}

std::string CombatMusicDatabase::GetEventByZone(EnemyZone zone) const {
    const CombatMusicSet* set = FindSet(zone);
    return set ? set->fmodEvent : std::string();
}
