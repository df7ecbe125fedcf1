/*
 * Translates between stat orbs and the ids of their database rows, in both directions, through
 * shared row helpers.
 */
#include "progression/economy/stat_orb_database.h"

#include "progression/economy/database_rows.h"

StatOrbData* StatOrbDatabase::GetStatOrbFromID(std::string_view id) {
    const StatOrbDatabase* database = instance();
    return database ? RowAsset(database->databaseEntries, &DatabaseEntry::statOrbData, id) : nullptr;
}

std::string StatOrbDatabase::GetIDFromStatOrb(const StatOrbData* orb) {
    // A null orb skips the lookup, so it can't match a row without an asset.
    const StatOrbDatabase* database = orb ? instance() : nullptr;
    return database ? RowID(database->databaseEntries, &DatabaseEntry::statOrbData, orb) : std::string();
}
