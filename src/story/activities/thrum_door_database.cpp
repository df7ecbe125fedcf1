/*
 * Scans the authored entries in order and returns the first match; the search by id compares the
 * entry's own id, not the one inside the door data.
 */
#include "story/activities/thrum_door_database.h"

std::optional<std::string> ThrumDoorDatabase::GetIDFromThrumDoor(const ThrumDoorData* data) const {
    if (!data) return std::nullopt;
    for (const DatabaseEntry& entry : databaseEntries)
        if (entry.thrumDoorData.Get() == data) return entry.id;
    return std::nullopt;
}

ThrumDoorData* ThrumDoorDatabase::GetThrumDoorFromID(std::string_view id) const {
    for (const DatabaseEntry& entry : databaseEntries)
        if (entry.id == id) return entry.thrumDoorData.Get();
    return nullptr;
}
