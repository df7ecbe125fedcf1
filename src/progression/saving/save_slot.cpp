#include "progression/saving/save_slot.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "progression/platform/platform_serialization.h"
#include "progression/saving/player_prefs.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

SaveSlot::SaveSlot(std::string newSlotID) : _slotID(std::move(newSlotID)) {}

bool SaveSlot::AddSaveChunk(const SaveChunk& chunk) {
    return AddChunkID(chunk.chunkID());
}

bool SaveSlot::AddChunkID(std::string_view chunkID) {
    // The list is stored comma-separated: an empty identifier or one holding a comma would read
    // back as different chunks.
    if (chunkID.empty() || chunkID.find(',') != std::string_view::npos) {
        engine::Log::Error(
            "SaveSlot \"{}\": the chunk identifier \"{}\" is empty or holds a comma; the chunk is not added "
            "to the slot. Give the chunk a plain identifier.",
            _slotID, chunkID);
        return false;
    }
    if (std::find(_saveChunkIDs.begin(), _saveChunkIDs.end(), chunkID) != _saveChunkIDs.end()) return false;
    _saveChunkIDs.emplace_back(chunkID);
    return true;
}

std::string SaveSlot::Serialize() const {
    std::string text;
    for (const std::string& id : _saveChunkIDs) {
        if (!text.empty()) text += ',';
        text += id;
    }
    return text;
}

bool SaveSlot::Deserialize(std::string_view serializedData) {
    std::vector<std::string> ids;
    size_t start = 0;
    while (start <= serializedData.size()) {
        const size_t comma = std::min(serializedData.find(',', start), serializedData.size());
        const std::string_view id = serializedData.substr(start, comma - start);
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.emplace_back(id);
        start = comma + 1;
    }
    _saveChunkIDs = std::move(ids);
    return !_saveChunkIDs.empty();
}

bool SaveSlot::CheckSlotExists() {
    Corvo::Common::Platform::PlatformSerialization* backEnd = Saving::platformSerializer();
    if (!backEnd || backEnd->ChunkExists(fullSlotID())) return false;
    Save();
    return true;
}

void SaveSlot::Save() {
    const std::string key = fullSlotID();
    if (!PlayerPrefs::SetString(key, Serialize())) return;  // refused and logged by the store
    PlayerPrefs::Save();
    // Only the list's own file counts: a chunk's failing file is that chunk's save to report.
    if (!PlayerPrefs::IsSaved(key))
        engine::Log::Error(
            "SaveSlot \"{}\": the chunk list could not be written to disk; it is kept in memory and written "
            "again with the next save.",
            _slotID);
}

void SaveSlot::Load() {
    const bool written = CheckSlotExists();
    const std::string stored = PlayerPrefs::GetString(fullSlotID(), "");
    std::vector<std::string> inMemory = std::move(_saveChunkIDs);
    const bool sound = Deserialize(stored);
    if (!sound && !written) {
        engine::Log::Warning(
            "SaveSlot \"{}\": the stored chunk list \"{}\" names no chunk; it is rewritten from the {} "
            "chunks registered.",
            _slotID, stored, inMemory.size());
    }
    for (const std::string& id : inMemory) AddChunkID(id);
    // Grown by identifiers only in memory, or cleared of empty and repeated ones.
    if (Serialize() != stored) Save();
}
