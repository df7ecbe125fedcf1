/*
 * Translates between items and their save ids by scanning the loaded table from its first row.
 */
#include "progression/economy/item_database.h"

#include "progression/economy/database_rows.h"

ItemData* ItemDatabase::GetItemFromID(std::string_view id) {
    const ItemDatabase* database = instance();
    return database ? RowAsset(database->databaseEntries, &DatabaseEntry::itemData, id) : nullptr;
}

std::string ItemDatabase::GetIDFromItem(const ItemData* item) {
    // A null item would otherwise match a row without an asset.
    const ItemDatabase* database = item ? instance() : nullptr;
    return database ? RowID(database->databaseEntries, &DatabaseEntry::itemData, item) : std::string();
}
