/*
 * Keeps one slot's ordered list of chunk identifiers and carries it between memory and the
 * key-value store as one comma-separated text. Registration changes memory alone, and Save writes
 * the whole list under fullSlotID. Load is the meeting point: it makes sure a stored list exists,
 * parses it into place of the one in memory, then adds the earlier identifiers back through
 * AddChunkID, so the same checks guard both sources. The text is written again only when the
 * merged list no longer matches it.
 */
#include "progression/saving/save_slot.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/log.h"
#include "progression/platform/platform_serialization.h"
#include "progression/saving/loaded_values.h"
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
    // Callers read false as "nothing changed": Saving writes the slot only on true, so a repeated
    // registration costs no disk write.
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
    const LoadedValues loaded(fmt::format("SaveSlot \"{}\"", _slotID));
    std::vector<std::string> ids;
    size_t empty = 0;
    size_t start = 0;
    while (start <= serializedData.size()) {
        // Without a further comma, find gives npos, and min turns that into the text's end. For
        // "a,b" start goes 0, 2, 4 and the loop ends; "a," still yields an empty last piece.
        const size_t comma = std::min(serializedData.find(',', start), serializedData.size());
        const std::string_view id = serializedData.substr(start, comma - start);
        start = comma + 1;
        if (id.empty()) {
            ++empty;
        } else if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            loaded.Warn(id, "occurs more than once in the chunk list", "the first is kept");
        } else if (!PlayerPrefs::IsValidKey(fmt::format("saving.{}.{}", _slotID, id))) {
            // Its key could name no stored file: no chunk was ever saved under it.
            loaded.Warn(id, "in the chunk list is no chunk identifier", "it is dropped");
        } else {
            ids.emplace_back(id);
        }
    }
    // A text with no identifier at all is reported whole by Load.
    if (empty > 0 && !ids.empty())
        loaded.Warn(fullSlotID(), fmt::format("holds {} empty chunk identifier(s)", empty),
                    "they are dropped");
    // Assigned even when nothing was found, so a false result leaves the list empty. Load
    // therefore sets its own copy aside first.
    _saveChunkIDs = std::move(ids);
    return !_saveChunkIDs.empty();
}

// False covers two cases: a list is already stored, or there is no back end to ask.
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
    // Must come before the list is moved out below, because a missing text is written from the
    // list in memory. It also silences the warning: an empty text just written only means that no
    // chunk is registered.
    const bool written = CheckSlotExists();
    const std::string stored = PlayerPrefs::GetString(fullSlotID(), "");
    std::vector<std::string> inMemory = std::move(_saveChunkIDs);
    const bool sound = Deserialize(stored);
    if (!sound && !written) {
        LoadedValues(fmt::format("SaveSlot \"{}\"", _slotID))
            .Warn(fullSlotID(), fmt::format("is \"{}\", which names no chunk", LoadedValues::Shown(stored)),
                  fmt::format("it is rewritten from the {} chunks registered", inMemory.size()));
    }
    std::vector<std::string> added;
    // With "a,b" stored and b, c in memory, b is refused as a repeat and c is appended, giving
    // "a,b,c", which differs from the stored text and is saved.
    for (const std::string& id : inMemory)
        if (AddChunkID(id) && sound) added.push_back(id);
    if (!added.empty())
        engine::Log::Message(
            "SaveSlot \"{}\": the stored chunk list lacks \"{}\", registered in this run; "
            "it is added to the list.",
            _slotID, fmt::join(added, "\", \""));
    // Grown by identifiers only in memory, or cleared of empty and repeated ones.
    if (Serialize() != stored) Save();
}
