/*
 * Both look-ups scan the rows in order, so a duplicate further down is not reached.
 */
#include "story/missions/mission_database.h"

MissionData* MissionDatabase::FindMissionByID(std::string_view id) {
    const MissionDatabase* database = instance();
    // An empty id is refused first, as it would match a row whose id was left blank.
    if (id.empty() || !database) return nullptr;
    for (const MissionDatabaseEntry& entry : database->databaseEntries)
        if (entry.missionID == id) return entry.missionData.Get();
    return nullptr;
}

std::string MissionDatabase::GetMissionID(const MissionData* mission) {
    const MissionDatabase* database = instance();
    if (!mission || !database) return {};
    for (const MissionDatabaseEntry& entry : database->databaseEntries)
        if (entry.missionData.Get() == mission) return entry.missionID;
    return {};
}
