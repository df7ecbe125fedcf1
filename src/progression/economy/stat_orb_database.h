#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "foundation/utility/scriptable_object_singleton.h"
#include "progression/economy/stat_orb_data.h"

// The one table that names every stat orb for the save files, which store a row's id.
class StatOrbDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<StatOrbDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    struct DatabaseEntry {
        std::string id;
        engine::Ref<StatOrbData> statOrbData;
    };

    // The first row whose id equals `id` exactly; none for an unknown id or without a table.
    static StatOrbData* GetStatOrbFromID(std::string_view id);
    // The id of the first row holding that very asset; empty for none or without a row.
    static std::string GetIDFromStatOrb(const StatOrbData* orb);

    std::vector<DatabaseEntry> databaseEntries;
};
