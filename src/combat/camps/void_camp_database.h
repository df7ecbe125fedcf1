#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/camps/void_camp_data.h"
#include "engine/core/object.h"
#include "foundation/utility/scriptable_object_singleton.h"

// Every enemy camp by its id, for the map's points of interest to find a saved camp again.
class VoidCampDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<VoidCampDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    struct DatabaseEntry {
        std::string id;
        engine::Ref<VoidCampData> voidCampData;
    };

    // The id of the first entry holding that asset; none when no entry does.
    std::optional<std::string> GetIDFromVoidCamp(const VoidCampData* data) const;
    // The camp data of the first entry with that id; none when there is none.
    VoidCampData* GetVoidCampFromID(std::string_view id) const;

    std::vector<DatabaseEntry> databaseEntries;  // authored
};
