#include "progression/saving/player_prefs.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "engine/storage/storage.h"

engine::ManagerState<PlayerPrefs::State> PlayerPrefs::state;

namespace {

const engine::StartupHook kHook(engine::StartupPhase::AfterAssembliesLoaded, "PlayerPrefs.Initialize",
                                &PlayerPrefs::Initialize);

// A key as it may be shown in a log line: control characters would let a key forge lines.
std::string Shown(std::string_view key) {
    std::string shown;
    for (const char c : key) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return shown;
}

void RefuseKey(const char* operation, std::string_view key) {
    engine::Log::Error(
        "PlayerPrefs.{}: the key \"{}\" is refused. A key names its save file, so it may hold only letters, "
        "digits, '.', '_' and '-' (at most {}), and no \"..\".",
        operation, Shown(key), PlayerPrefs::kMaxKeyLength);
}

std::string FileOf(std::string_view key) {
    return std::string(PlayerPrefs::kFolder) + "/" + std::string(key) + std::string(PlayerPrefs::kExtension);
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// ---- Start-up ------------------------------------------------------------------------------------

void PlayerPrefs::Initialize() {
    if (engine::Storage::FolderExists(kFolder)) {
        LoadPrefsBuffer();
        return;
    }
    const engine::StorageResult created = engine::Storage::CreateFolder(kFolder);
    if (!created)
        engine::Log::Error(
            "PlayerPrefs: the save folder could not be created ({}); saves will fail until it can be.",
            created.message);
}

void PlayerPrefs::LoadPrefsBuffer() {
    std::vector<engine::StorageEntry> entries;
    const engine::StorageResult listed = engine::Storage::ListFolder(kFolder, entries);
    if (!listed) {
        engine::Log::Error("PlayerPrefs: the save folder could not be read ({}); no saved data is loaded.",
                           listed.message);
        return;
    }
    // Only "<key>.sav" files count. Anything else there (a ".bak" copy, an interrupted write's
    // ".tmp", a folder, a link) would otherwise become a key, shadow the real file of that key and be
    // written back over it at the next flush.
    for (const engine::StorageEntry& entry : entries) {
        if (!EndsWith(entry.name, kExtension)) continue;
        if (entry.kind != engine::StorageEntry::Kind::File) {
            engine::Log::Warning(
                "PlayerPrefs: \"{}\" in the save folder is not a regular file; it is ignored.",
                Shown(entry.name));
            continue;
        }
        LoadBuffer(entry.name);
    }
}

bool PlayerPrefs::LoadBuffer(std::string_view entry) {
    const std::string_view key =
        EndsWith(entry, kExtension) ? entry.substr(0, entry.size() - kExtension.size()) : std::string_view{};
    if (!IsValidKey(key)) {
        engine::Log::Warning(
            "PlayerPrefs: \"{}\" in the save folder is not named after a save key; it is ignored.",
            Shown(entry));
        return false;
    }
    std::string text;
    const engine::StorageResult read = engine::Storage::ReadText(FileOf(key), text, kMaxFileSize);
    if (read.status == engine::StorageStatus::NotFound) {
        // Gone (or no longer a plain file) since the folder was listed: nothing stored to keep.
        engine::Log::Warning("PlayerPrefs: the save file of \"{}\" is gone ({}); its key is not loaded.", key,
                             read.message);
        state->_unreadable.erase(std::string(key));
        return false;
    }
    if (!read) {
        // The file may hold the player's game: starting that key afresh and flushing would replace
        // it, so it is kept out of every flush until a read succeeds.
        engine::Log::Error(
            "PlayerPrefs: the save file of \"{}\" could not be read ({}); its key is not loaded, and the "
            "file "
            "is kept as it is until it can be read.",
            key, read.message);
        state->_unreadable.emplace(key);
        return false;
    }
    state->_unreadable.erase(std::string(key));
    RememberDisk(key, text);
    state->_buffer.insert_or_assign(std::string(key), std::move(text));
    return true;
}

// ---- Memory --------------------------------------------------------------------------------------

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (!IsValidKey(key)) {
        RefuseKey("SetString", key);
        return false;
    }
    state->_buffer.insert_or_assign(std::string(key), std::string(value));
    return true;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto found = state->_buffer.find(key);
    return found != state->_buffer.end() ? found->second : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return state->_buffer.contains(key);
}

// The file goes with the key: left behind, it would bring the key back at the next start.
bool PlayerPrefs::DeleteKey(std::string_view key) {
    if (!IsValidKey(key)) {
        RefuseKey("DeleteKey", key);
        return false;
    }
    if (const auto found = state->_buffer.find(key); found != state->_buffer.end())
        state->_buffer.erase(found);
    if (const auto found = state->_onDisk.find(key); found != state->_onDisk.end())
        state->_onDisk.erase(found);
    state->_unreadable.erase(std::string(key));
    const engine::StorageResult removed = engine::Storage::RemoveFile(FileOf(key));
    if (removed || removed.status == engine::StorageStatus::NotFound) return true;
    engine::Log::Error(
        "PlayerPrefs.DeleteKey: the save file of \"{}\" could not be removed ({}); it comes back at the next "
        "start.",
        key, removed.message);
    return false;
}

bool PlayerPrefs::DeleteAll() {
    std::vector<std::string> keys;
    keys.reserve(state->_buffer.size());
    for (const auto& [key, value] : state->_buffer) keys.push_back(key);
    bool all = true;
    for (const std::string& key : keys) all = DeleteKey(key) && all;
    return all;
}

// ---- Flush ---------------------------------------------------------------------------------------

bool PlayerPrefs::Save() {
    return SavePrefsBuffer();
}

bool PlayerPrefs::SavePrefsBuffer() {
    if (state->_buffer.empty()) return true;
    // A copy: nothing a write does may change the walk.
    std::vector<std::pair<std::string, std::string>> entries(state->_buffer.begin(), state->_buffer.end());
    bool all = true;
    for (const auto& [key, value] : entries) {
        // A file already holding this very text is left alone: the rewrite would change nothing
        // on disk but cost a safe write (temporary file, flush, rename) per key per save.
        if (IsOnDisk(key, value)) continue;
        all = SaveBuffer(key, value) && all;
    }
    return all;
}

bool PlayerPrefs::SaveBuffer(std::string_view keyName, std::string_view content) {
    if (!IsValidKey(keyName)) {
        RefuseKey("SaveBuffer", keyName);
        return false;
    }
    if (state->_unreadable.contains(keyName)) {
        engine::Log::Error(
            "PlayerPrefs: \"{}\" is not saved: its save file could not be read, and a save must not replace "
            "what may be the stored game. It is kept until a load of the key reads it.",
            keyName);
        return false;
    }
    // Made again here when start-up could not make it: a passing fault should not cost every save.
    if (const engine::StorageResult folder = engine::Storage::CreateFolder(kFolder); !folder) {
        engine::Log::Error(
            "PlayerPrefs: \"{}\" is not saved: the save folder is missing and could not be created ({}).",
            keyName, folder.message);
        return false;
    }
    const engine::StorageResult written = engine::Storage::WriteText(FileOf(keyName), content);
    if (!written) {
        // What the file holds now is unknown: the next flush writes it again.
        if (const auto found = state->_onDisk.find(keyName); found != state->_onDisk.end())
            state->_onDisk.erase(found);
        engine::Log::Error("PlayerPrefs: \"{}\" is not saved ({}).", keyName, written.message);
        return false;
    }
    RememberDisk(keyName, content);
    return true;
}

void PlayerPrefs::RememberDisk(std::string_view key, std::string_view text) {
    engine::StorageFileStamp stamp;
    if (!engine::Storage::StampFile(FileOf(key), stamp)) {
        // Without a stamp nothing would show a later change: the next flush writes the file again.
        if (const auto found = state->_onDisk.find(key); found != state->_onDisk.end())
            state->_onDisk.erase(found);
        return;
    }
    state->_onDisk.insert_or_assign(std::string(key), DiskCopy{std::string(text), stamp});
}

bool PlayerPrefs::IsOnDisk(std::string_view key, std::string_view text) {
    const auto disk = state->_onDisk.find(key);
    if (disk == state->_onDisk.end() || disk->second.text != text) return false;
    engine::StorageFileStamp stamp;
    return engine::Storage::StampFile(FileOf(key), stamp) && stamp == disk->second.stamp;
}

// ---- Queries -------------------------------------------------------------------------------------

bool PlayerPrefs::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength || key.find("..") != std::string_view::npos) return false;
    for (const char c : key) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

bool PlayerPrefs::IsSaved(std::string_view key) {
    const auto found = state->_buffer.find(key);
    return found != state->_buffer.end() && IsOnDisk(key, found->second);
}

std::string PlayerPrefs::dataPath() {
    return engine::Storage::persistentDataPath() + "/" + std::string(kFolder);
}
