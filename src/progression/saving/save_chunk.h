#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/events/secure_event.h"

// One owner's named record of saved values ("coins", "options", "customValues", ...). The owner
// writes its state into savableValues on chunkSaveEvent and reads it back on chunkLoadEvent; the
// save system decides when either happens.
class SaveChunk {
public:
    // List values are shared: storing a wrapper keeps that very wrapper, and reading one returns
    // the stored wrapper itself, so changing a wrapper that was read changes the stored value.
    struct IntArray {
        IntArray() = default;
        explicit IntArray(std::vector<int32_t> newValues) : values(std::move(newValues)) {}
        std::vector<int32_t> values;
    };
    struct StringArray {
        StringArray() = default;
        explicit StringArray(std::vector<std::string> newValues) : values(std::move(newValues)) {}
        std::vector<std::string> values;
    };

    // The record: per kind, a names array and a parallel values array of the same length. Within one
    // kind a name occurs once; the kinds are separate name spaces. Names compare exactly.
    class SavableValues {
    public:
        // Set: replaces the value of a present name in place, else appends the pair last.
        // Get: the value of the first entry of that name; false, 0 or a new, unstored empty wrapper
        // when absent. Has: whether the name is present.
        void SetBool(std::string_view id, bool value);
        bool GetBool(std::string_view id) const;
        bool HasBool(std::string_view id) const;

        void SetInt(std::string_view id, int32_t value);
        int32_t GetInt(std::string_view id) const;
        bool HasInt(std::string_view id) const;

        void SetIntArray(std::string_view id, std::shared_ptr<IntArray> value);  // null stores an empty list
        void SetIntArray(std::string_view id, std::vector<int32_t> values);
        std::shared_ptr<IntArray> GetIntArray(std::string_view id) const;
        bool HasIntArray(std::string_view id) const;

        void SetStringArray(std::string_view id,
                            std::shared_ptr<StringArray> value);  // null stores an empty list
        void SetStringArray(std::string_view id, std::vector<std::string> values);
        std::shared_ptr<StringArray> GetStringArray(std::string_view id) const;
        bool HasStringArray(std::string_view id) const;

        // The arrays, read-only, in stored order (the order of first setting).
        const std::vector<std::string>& boolIDs() const { return _boolIDs; }
        const std::vector<std::string>& intIDs() const { return _intIDs; }
        const std::vector<std::string>& intArrayIDs() const { return _intArrayIDs; }
        const std::vector<std::string>& stringArrayIDs() const { return _stringArrayIDs; }
        const std::vector<bool>& boolValues() const { return _boolValues; }
        const std::vector<int32_t>& intValues() const { return _intValues; }
        const std::vector<std::shared_ptr<IntArray>>& intArrayValues() const { return _intArrayValues; }
        const std::vector<std::shared_ptr<StringArray>>& stringArrayValues() const {
            return _stringArrayValues;
        }

    private:
        std::vector<std::string> _boolIDs;
        std::vector<std::string> _intIDs;
        std::vector<std::string> _intArrayIDs;
        std::vector<std::string> _stringArrayIDs;
        std::vector<bool> _boolValues;
        std::vector<int32_t> _intValues;
        std::vector<std::shared_ptr<IntArray>> _intArrayValues;        // never null
        std::vector<std::shared_ptr<StringArray>> _stringArrayValues;  // never null
    };

    // Lifecycle. A chunk that is destroyed is also forgotten by the save manager.
    explicit SaveChunk(std::string newChunkID);
    virtual ~SaveChunk();
    SaveChunk(const SaveChunk&) = delete;  // the save manager knows chunks by address
    SaveChunk& operator=(const SaveChunk&) = delete;
    // Unsubscribes the chunk from the save manager; scene owners call it when they are destroyed.
    virtual void Dispose();

    // Queries
    const std::string& chunkID() const { return _chunkID; }
    bool disposed() const { return _disposed; }
    // The record. Owners read it through the chunk every time: a load replaces it.
    SavableValues& savableValues() { return _savableValues; }
    const SavableValues& savableValues() const { return _savableValues; }

    // Events: the owner fills the record (just before it is written) and reads it (just after a
    // stored record replaced it).
    Corvo::Common::Utility::SecureEvent<>& chunkSaveEvent() { return _chunkSaveEvent; }
    Corvo::Common::Utility::SecureEvent<>& chunkLoadEvent() { return _chunkLoadEvent; }

private:
    SavableValues _savableValues;
    std::string _chunkID;  // fixed per owner; holds no comma
    Corvo::Common::Utility::SecureEvent<> _chunkSaveEvent;
    Corvo::Common::Utility::SecureEvent<> _chunkLoadEvent;
    bool _disposed = false;
};
