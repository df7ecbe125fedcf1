/*
 * Holds the part of a save back end that does not depend on the storage: text saves are handed on
 * as bytes, and a load can be followed by the stored region as one extra event. The flag
 * _loadedRegion links the two, as the base byte save clears it and an announcement sets it.
 */
#include "progression/platform/platform_serialization.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/log.h"
#include "progression/saving/player_prefs.h"

namespace Corvo::Common::Platform {

namespace {
std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the name with malloc, hence free as the deleter; when it fails, the
    // raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

void PlatformSerialization::Save(const std::string& id, const std::string& json) {
    // Texts are UTF-8 already; the bytes are the text's own.
    Save(id, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
}

void PlatformSerialization::Save(const std::string& id, std::span<const uint8_t>) {
    if (id != kOptionsKey) _loadedRegion = false;
}

void PlatformSerialization::Load(const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    AnnounceRegion(ids.front(), PlayerPrefs::GetString(kRegionKey, ""));
}

bool PlatformSerialization::StoredTextUnreadable(const std::string&) {
    return false;
}

void PlatformSerialization::UserSignedIn(int result, int userId) {
    _userSignedInEvent.Invoke(result, userId);
}

void PlatformSerialization::Resumed(double) {}

// Becoming ready is news, not a failure: an ordinary line, so that error counts stay honest.
void PlatformSerialization::Initialized() {
    engine::Log::Message("{} initialised", FullTypeName(typeid(*this)));
}

void PlatformSerialization::AnnounceRegion(const std::string& loadedKey, const std::string& regionText) {
    // Two loads of "slot" in a row announce once; a save of "slot" in between makes the second
    // announce again.
    if (_loadedRegion || loadedKey == kOptionsKey) return;
    _dataLoadedEvent.Invoke(std::string(kRegionKey), regionText);
    _loadedRegion = true;
}

}  // namespace Corvo::Common::Platform
