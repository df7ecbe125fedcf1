#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "foundation/utility/scriptable_object_singleton.h"
#include "story/missions/mission_data.h"

// One row of the mission database: the id by which saved data names the mission.
struct MissionDatabaseEntry {
    std::string missionID;
    engine::Ref<MissionData> missionData;
};

// The one table of every mission and its saved id.
class MissionDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<MissionDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    // The mission of the first row with that id; none for an empty id, an id no row has, or no
    // database.
    static MissionData* FindMissionByID(std::string_view id);
    // The id of the first row holding the mission; empty when no row does.
    static std::string GetMissionID(const MissionData* mission);

    std::vector<MissionDatabaseEntry> databaseEntries;
};
