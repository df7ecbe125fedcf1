/*
 * Translates between records and the ids of their database rows, in both directions, through
 * shared row helpers.
 */
#include "progression/economy/record_database.h"

#include "progression/economy/database_rows.h"

RecordData* RecordDatabase::GetRecordFromID(std::string_view id) {
    const RecordDatabase* database = instance();
    return database ? RowAsset(database->databaseEntries, &DatabaseEntry::recordData, id) : nullptr;
}

std::string RecordDatabase::GetIDFromRecord(const RecordData* record) {
    // A null record skips the lookup, so it can't match a row without an asset.
    const RecordDatabase* database = record ? instance() : nullptr;
    return database ? RowID(database->databaseEntries, &DatabaseEntry::recordData, record) : std::string();
}
