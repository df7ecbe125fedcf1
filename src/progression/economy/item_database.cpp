#include "progression/economy/item_database.h"

ItemData* ItemDatabase::GetItemFromID(std::string_view id) {
    const ItemDatabase* database = instance();
    if (!database) return nullptr;
    for (const DatabaseEntry& entry : database->databaseEntries)
        if (entry.id == id) return entry.itemData.Get();
    return nullptr;
}

std::string ItemDatabase::GetIDFromItem(const ItemData* item) {
    const ItemDatabase* database = item ? instance() : nullptr;
    if (!database) return {};
    for (const DatabaseEntry& entry : database->databaseEntries)
        if (entry.itemData.Get() == item) return entry.id;
    return {};
}
