/*
 * Both lookups scan the authored entries in order, so among duplicates the earliest wins.
 */
#include "combat/camps/void_camp_database.h"

std::optional<std::string> VoidCampDatabase::GetIDFromVoidCamp(const VoidCampData* data) const {
    // Without this check, null would match an entry whose reference is empty.
    if (!data) return std::nullopt;
    for (const DatabaseEntry& entry : databaseEntries)
        if (entry.voidCampData.Get() == data) return entry.id;
    return std::nullopt;
}

VoidCampData* VoidCampDatabase::GetVoidCampFromID(std::string_view id) const {
    for (const DatabaseEntry& entry : databaseEntries)
        if (entry.id == id) return entry.voidCampData.Get();
    return nullptr;
}
