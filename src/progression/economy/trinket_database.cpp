/*
 * Translates between trinket assets and row ids through the shared row helpers, giving null or an
 * empty string when there is no table.
 */
#include "progression/economy/trinket_database.h"

#include "progression/economy/database_rows.h"

TrinketData* TrinketDatabase::GetTrinketFromID(std::string_view id) {
    const TrinketDatabase* database = instance();
    return database ? RowAsset(database->databaseEntries, &DatabaseEntry::trinketData, id) : nullptr;
}

std::string TrinketDatabase::GetIDFromTrinket(const TrinketData* trinket) {
    // A null trinket is turned away here, before any row is searched.
    const TrinketDatabase* database = trinket ? instance() : nullptr;
    return database ? RowID(database->databaseEntries, &DatabaseEntry::trinketData, trinket) : std::string();
}
