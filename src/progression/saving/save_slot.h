#pragma once

#include <string>
#include <string_view>
#include <vector>

class SaveChunk;

// A save slot: its identifier ("slot1") and the ordered identifiers of the chunks that belong to
// it. The list is kept in the key-value store under fullSlotID as the identifiers joined with ","
// ("options,coins,inventory"); whole-slot saves and loads walk it in order.
//
// The stored list never loses an identifier the game knows: loading it keeps the stored order and
// adds every identifier registered in memory that the text lacks, rewriting the text when it grew.
// A stored list that is empty or holds no identifier at all counts as missing and is rewritten.
class SaveSlot {
public:
    explicit SaveSlot(std::string newSlotID);

    // Chunks. True when the identifier was appended (it was new and sound); a second
    // registration of the same identifier changes nothing. Memory only: see Save.
    bool AddSaveChunk(const SaveChunk& chunk);
    bool AddChunkID(std::string_view chunkID);

    // Persistence
    std::string Serialize() const;  // identifiers joined with ",", no trailing separator
    // Replaces the list with the identifiers of the text, in order, dropping empty and repeated
    // ones. False when the text held no identifier at all.
    bool Deserialize(std::string_view serializedData);
    bool CheckSlotExists();  // writes the list when the back end has none under fullSlotID; true then
    void Save();             // the list into the key-value store, flushed to disk
    // Reads the stored list (writing it first when missing) and merges it with the list in memory:
    // stored identifiers first, in stored order, then those only in memory. Rewrites a stored list
    // that was empty, broken, or lacked identifiers.
    void Load();

    // Queries
    const std::string& slotID() const { return _slotID; }
    const std::vector<std::string>& saveChunkIDs() const { return _saveChunkIDs; }
    std::string fullSlotID() const { return "saving.slots." + _slotID; }  // the store key of the list

private:
    std::string _slotID;                     // "slot1"
    std::vector<std::string> _saveChunkIDs;  // slot order, no duplicates, none empty
};
