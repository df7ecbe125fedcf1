#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "foundation/utility/scriptable_object_singleton.h"
#include "progression/economy/record_data.h"

// The one table that names every record for the save files, which store a row's id.
class RecordDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<RecordDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    struct DatabaseEntry {
        std::string id;
        engine::Ref<RecordData> recordData;
    };

    // The first row whose id equals `id` exactly; none for an unknown id or without a table.
    static RecordData* GetRecordFromID(std::string_view id);
    // The id of the first row holding that very asset; empty for none or without a row.
    static std::string GetIDFromRecord(const RecordData* record);

    std::vector<DatabaseEntry> databaseEntries;
};
