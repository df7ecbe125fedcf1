#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "foundation/utility/scriptable_object_singleton.h"
#include "story/activities/thrum_door_data.h"

// Every puzzle-room door by its id, for the map's points of interest to find a saved door again.
class ThrumDoorDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<ThrumDoorDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    struct DatabaseEntry {
        std::string id;
        engine::Ref<ThrumDoorData> thrumDoorData;
    };

    // The id of the first entry holding that asset; none when no entry does.
    std::optional<std::string> GetIDFromThrumDoor(const ThrumDoorData* data) const;
    // The door data of the first entry with that id; none when there is none.
    ThrumDoorData* GetThrumDoorFromID(std::string_view id) const;

    std::vector<DatabaseEntry> databaseEntries;  // authored
};
