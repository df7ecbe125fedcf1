#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "foundation/utility/scriptable_object_singleton.h"
#include "progression/economy/item_data.h"

// The one table that names every item for the save files: the inventory, the merchant and the
// treasure maps store a row's id, never a position, so rows may be added or reordered freely.
class ItemDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<ItemDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    struct DatabaseEntry {
        std::string id;
        engine::Ref<ItemData> itemData;
    };

    // The item of the first row whose id equals `id` exactly (case-sensitive); none for an unknown
    // id or without a loaded table.
    static ItemData* GetItemFromID(std::string_view id);
    // The id of the first row holding that very asset; empty for none, an item without a row, or
    // without a loaded table.
    static std::string GetIDFromItem(const ItemData* item);

    std::vector<DatabaseEntry> databaseEntries;
};
