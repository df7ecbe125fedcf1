#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "foundation/utility/scriptable_object_singleton.h"
#include "progression/economy/trinket_data.h"

// The one table that names every trinket for the save files, which store a row's id.
class TrinketDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<TrinketDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    struct DatabaseEntry {
        std::string id;
        engine::Ref<TrinketData> trinketData;
    };

    // The first row whose id equals `id` exactly; none for an unknown id or without a table.
    static TrinketData* GetTrinketFromID(std::string_view id);
    // The id of the first row holding that very asset; empty for none or without a row.
    static std::string GetIDFromTrinket(const TrinketData* trinket);

    std::vector<DatabaseEntry> databaseEntries;
};
