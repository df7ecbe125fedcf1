#include "progression/platform/pc/platform_serialization_pc.h"

#include <string_view>

#include "engine/core/log.h"
#include "progression/saving/player_prefs.h"

namespace Corvo::Common::Platform {

namespace {
bool AlwaysReady() {
    return true;
}
}  // namespace

// The base starts the wait while the never-ready condition is still installed, so readiness comes
// on the next frame, never inside this call.
void PlatformSerialization_PC::Initialize() {
    PlatformSerialization::Initialize();
    _initPredicate = &AlwaysReady;
}

void PlatformSerialization_PC::Initialized() {
    storageCreated().Invoke();
}

void PlatformSerialization_PC::Save(const std::string& id, std::span<const uint8_t> data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    bool saved = PlayerPrefs::SetString(id, text);
    // The flush writes every changed key; this save succeeded when its own key reached the disk,
    // whatever became of the others (each failure is logged by the store, and this line says which
    // save it cost).
    if (saved) {
        PlayerPrefs::Save();
        saved = PlayerPrefs::IsSaved(id);
    }
    if (!saved)
        engine::Log::Error(
            "PlatformSerialization_PC: the save of \"{}\" did not reach the disk; the previous save file is "
            "kept.",
            id);
    if (id != kOptionsKey) _loadedRegion = false;
    dataSavedEvent().Invoke(saved);
}

void PlatformSerialization_PC::Load(const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    const std::string& key = ids.front();
    // A file that could not be read is tried again: what memory holds for its key meanwhile is not
    // the stored text, and must not be answered as if it were.
    if (PlayerPrefs::IsUnreadable(key)) PlayerPrefs::LoadBuffer(key + std::string(PlayerPrefs::kExtension));
    if (PlayerPrefs::IsUnreadable(key)) {
        engine::Log::Error(
            "PlatformSerialization_PC: \"{}\" has a save file that could not be read; the load fails, and "
            "the "
            "file is not overwritten until it can be read.",
            key);
        dataLoadFailedEvent().Invoke(key);
        return;
    }
    if (!ChunkExists(key)) {
        dataLoadFailedEvent().Invoke(key);
        return;
    }
    dataLoadedEvent().Invoke(key, PlayerPrefs::GetString(key, ""));
    AnnounceRegion(key, PlayerPrefs::GetString(kRegionKey, ""));
}

bool PlatformSerialization_PC::ChunkExists(const std::string& id) {
    return PlayerPrefs::HasKey(id);
}

bool PlatformSerialization_PC::StoredTextUnreadable(const std::string& id) {
    return PlayerPrefs::IsUnreadable(id);
}

void PlatformSerialization_PC::Delete(const std::string& id) {
    PlayerPrefs::DeleteKey(id);
}

}  // namespace Corvo::Common::Platform
