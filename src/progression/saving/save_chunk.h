#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/events/secure_event.h"

namespace Corvo::Common::Platform {
class PlatformSerialization;
}

// One owner's named record of saved values ("coins", "options", "customValues", ...). The owner
// writes its state into savableValues on chunkSaveEvent and reads it back on chunkLoadEvent; the
// save manager decides when either happens, by broadcasting full chunk identifiers that every chunk
// hears ("saving.slot1.coins", or empty for every chunk).
//
// Stored as the compact JSON of the record: one object with all sixteen arrays, names first, in the
// order of the fields below, e.g. {"boolIDs":[],"intIDs":["CurrentAlien"],...,"intValues":[3],...}.
class SaveChunk {
public:
    // List values are shared: storing a wrapper keeps that very wrapper, and reading one returns
    // the stored wrapper itself, so changing a wrapper that was read changes the stored value.
    struct BoolArray {
        BoolArray() = default;
        explicit BoolArray(std::vector<bool> newValues) : values(std::move(newValues)) {}
        std::vector<bool> values;
        template <class Self, class Fields>
        static void JsonFields(Self& self, Fields& fields) {
            fields("values", self.values);
        }
    };
    struct IntArray {
        IntArray() = default;
        explicit IntArray(std::vector<int32_t> newValues) : values(std::move(newValues)) {}
        std::vector<int32_t> values;
        template <class Self, class Fields>
        static void JsonFields(Self& self, Fields& fields) {
            fields("values", self.values);
        }
    };
    struct FloatArray {
        FloatArray() = default;
        explicit FloatArray(std::vector<float> newValues) : values(std::move(newValues)) {}
        std::vector<float> values;
        template <class Self, class Fields>
        static void JsonFields(Self& self, Fields& fields) {
            fields("values", self.values);
        }
    };
    struct StringArray {
        StringArray() = default;
        explicit StringArray(std::vector<std::string> newValues) : values(std::move(newValues)) {}
        std::vector<std::string> values;
        template <class Self, class Fields>
        static void JsonFields(Self& self, Fields& fields) {
            fields("values", self.values);
        }
    };

    // The record: per kind, a names array and a parallel values array of the same length. Within one
    // kind a name occurs once; the kinds are separate name spaces. Names compare exactly. Look-ups
    // are linear scans: records hold a handful of values.
    class SavableValues {
    public:
        // Set: replaces the value of a present name in place, else appends the pair last.
        // Get: the value of the first entry of that name; false, 0, 0.0, "" or a new, unstored empty
        // wrapper when absent. Has: whether the name is present.
        void SetBool(std::string_view id, bool value);
        bool GetBool(std::string_view id) const;
        bool HasBool(std::string_view id) const;

        void SetInt(std::string_view id, int32_t value);
        int32_t GetInt(std::string_view id) const;
        bool HasInt(std::string_view id) const;

        void SetFloat(std::string_view id, float value);
        float GetFloat(std::string_view id) const;
        bool HasFloat(std::string_view id) const;

        void SetString(std::string_view id, std::string value);
        std::string GetString(std::string_view id) const;
        bool HasString(std::string_view id) const;

        void SetBoolArray(std::string_view id,
                          std::shared_ptr<BoolArray> value);  // null stores an empty list
        void SetBoolArray(std::string_view id, std::vector<bool> values);
        std::shared_ptr<BoolArray> GetBoolArray(std::string_view id) const;
        bool HasBoolArray(std::string_view id) const;

        void SetIntArray(std::string_view id, std::shared_ptr<IntArray> value);  // null stores an empty list
        void SetIntArray(std::string_view id, std::vector<int32_t> values);
        std::shared_ptr<IntArray> GetIntArray(std::string_view id) const;
        bool HasIntArray(std::string_view id) const;

        void SetFloatArray(std::string_view id,
                           std::shared_ptr<FloatArray> value);  // null stores an empty list
        void SetFloatArray(std::string_view id, std::vector<float> values);
        std::shared_ptr<FloatArray> GetFloatArray(std::string_view id) const;
        bool HasFloatArray(std::string_view id) const;

        void SetStringArray(std::string_view id,
                            std::shared_ptr<StringArray> value);  // null stores an empty list
        void SetStringArray(std::string_view id, std::vector<std::string> values);
        std::shared_ptr<StringArray> GetStringArray(std::string_view id) const;
        bool HasStringArray(std::string_view id) const;

        // Persistence, through the engine's JSON serialiser. ToJson: compact, all sixteen members in
        // field order. FromJson: a new record, or none when the text is empty, not JSON, or not of
        // this layout (`error` says why). A missing member reads as an empty array; a repeated
        // member keeps its first value. Unknown members, names without a value (or values without
        // a name: the kind's two arrays pair up to the shorter) and repeated names are dropped.
        // Each of these is one entry of `warnings`, in the form of LoadedValues::Describe.
        std::string ToJson() const;
        static std::optional<SavableValues> FromJson(std::string_view text, std::string& error,
                                                     std::vector<std::string>& warnings);
        // The member list of the JSON form, in written order.
        template <class Self, class Fields>
        static void JsonFields(Self& self, Fields& fields);

        // The arrays, read-only, in stored order (the order of first setting).
        const std::vector<std::string>& boolIDs() const { return _boolIDs; }
        const std::vector<std::string>& intIDs() const { return _intIDs; }
        const std::vector<std::string>& floatIDs() const { return _floatIDs; }
        const std::vector<std::string>& stringIDs() const { return _stringIDs; }
        const std::vector<std::string>& boolArrayIDs() const { return _boolArrayIDs; }
        const std::vector<std::string>& intArrayIDs() const { return _intArrayIDs; }
        const std::vector<std::string>& floatArrayIDs() const { return _floatArrayIDs; }
        const std::vector<std::string>& stringArrayIDs() const { return _stringArrayIDs; }
        const std::vector<bool>& boolValues() const { return _boolValues; }
        const std::vector<int32_t>& intValues() const { return _intValues; }
        const std::vector<float>& floatValues() const { return _floatValues; }
        const std::vector<std::string>& stringValues() const { return _stringValues; }
        const std::vector<std::shared_ptr<BoolArray>>& boolArrayValues() const { return _boolArrayValues; }
        const std::vector<std::shared_ptr<IntArray>>& intArrayValues() const { return _intArrayValues; }
        const std::vector<std::shared_ptr<FloatArray>>& floatArrayValues() const { return _floatArrayValues; }
        const std::vector<std::shared_ptr<StringArray>>& stringArrayValues() const {
            return _stringArrayValues;
        }

    private:
        std::vector<std::string> _boolIDs;
        std::vector<std::string> _intIDs;
        std::vector<std::string> _floatIDs;
        std::vector<std::string> _stringIDs;
        std::vector<std::string> _boolArrayIDs;
        std::vector<std::string> _intArrayIDs;
        std::vector<std::string> _floatArrayIDs;
        std::vector<std::string> _stringArrayIDs;
        std::vector<bool> _boolValues;
        std::vector<int32_t> _intValues;
        std::vector<float> _floatValues;
        std::vector<std::string> _stringValues;
        std::vector<std::shared_ptr<BoolArray>> _boolArrayValues;      // never null
        std::vector<std::shared_ptr<IntArray>> _intArrayValues;        // never null
        std::vector<std::shared_ptr<FloatArray>> _floatArrayValues;    // never null
        std::vector<std::shared_ptr<StringArray>> _stringArrayValues;  // never null
    };

    // Why a read of the chunk gave it no record (chunkLoadFailedEvent).
    enum class LoadFailure {
        NothingStored,  // the back end holds no text under the chunk's key: nothing was saved yet
        Unreadable,     // a text is stored but could not be read back (logged by the back end); kept
        Unparsable,     // the text was read but is no record (empty, junk, another layout); logged
        NoSlot,         // no slot is active, so there was no key to ask for; logged
    };

    // Lifecycle. Made after the save manager has started, a chunk hears the back end's loaded texts
    // at once; made earlier, from its first load on. A destroyed chunk is disposed first.
    explicit SaveChunk(std::string newChunkID);
    virtual ~SaveChunk();
    SaveChunk(const SaveChunk&) = delete;  // the save manager and the events know chunks by address
    SaveChunk& operator=(const SaveChunk&) = delete;
    // Stops listening to the save manager and the back end; scene owners call it when destroyed.
    virtual void Dispose();

    // Broadcast handlers: act when the text is empty or this chunk's full identifier.
    void SaveEventReceived(const std::string& newFullChunkID);  // chunkSaveEvent, then text to the back end
    void LoadEventReceived(const std::string& newFullChunkID);  // asks the back end for the text

    // Persistence
    virtual std::string Serialize();  // the compact JSON of savableValues
    // The back end's answer: when `id` is this chunk's, a sound text replaces the record and raises
    // chunkLoadEvent, after one warning for each member it had to drop or mend (see FromJson). An
    // empty or unreadable text is logged, changes nothing and raises chunkLoadFailedEvent.
    virtual void Deserialize(const std::string& id, const std::string& serializedData);
    // The back end's failure for `id`: this chunk's raises chunkLoadFailedEvent.
    void LoadFailed(const std::string& id);

    // Queries
    const std::string& chunkID() const { return _chunkID; }
    // "saving." + active slot + "." + chunkID ("saving.slot1.coins"); empty while no slot is active.
    std::string fullChunkID() const;
    bool IsFullChunkID(std::string_view id) const;  // compares without building the text
    bool disposed() const { return _disposed; }
    // The record. Owners read it through the chunk every time: a load replaces it.
    SavableValues& savableValues() { return _savableValues; }
    const SavableValues& savableValues() const { return _savableValues; }

    // Events: the owner fills the record (just before it is written) and reads it (just after a
    // stored record replaced it). Every read asked of the chunk ends in exactly one of
    // chunkLoadEvent and chunkLoadFailedEvent, so an owner that waits on its stored state always
    // hears; on a failure the record is untouched and the owner decides what its state becomes.
    Corvo::Common::Utility::SecureEvent<>& chunkSaveEvent() { return _chunkSaveEvent; }
    Corvo::Common::Utility::SecureEvent<>& chunkLoadEvent() { return _chunkLoadEvent; }
    Corvo::Common::Utility::SecureEvent<LoadFailure>& chunkLoadFailedEvent() { return _chunkLoadFailedEvent; }

private:
    void Save();
    void Load();
    void ListenToBackEnd();
    void SaveAnswered(bool stored);  // the back end's dataSavedEvent, heard during this chunk's write

    SavableValues _savableValues;
    std::string _chunkID;  // fixed per owner; holds no comma
    Corvo::Common::Utility::SecureEvent<> _chunkSaveEvent;
    Corvo::Common::Utility::SecureEvent<> _chunkLoadEvent;
    Corvo::Common::Utility::SecureEvent<LoadFailure> _chunkLoadFailedEvent;
    // Whose dataLoadedEvent and dataLoadFailedEvent we hear.
    Corvo::Common::Platform::PlatformSerialization* _backEnd = nullptr;
    bool _disposed = false;
    std::optional<bool> _saveAnswer;  // what the back end answered to the write under way
};

template <class Self, class Fields>
void SaveChunk::SavableValues::JsonFields(Self& self, Fields& fields) {
    fields("boolIDs", self._boolIDs);
    fields("intIDs", self._intIDs);
    fields("floatIDs", self._floatIDs);
    fields("stringIDs", self._stringIDs);
    fields("boolArrayIDs", self._boolArrayIDs);
    fields("intArrayIDs", self._intArrayIDs);
    fields("floatArrayIDs", self._floatArrayIDs);
    fields("stringArrayIDs", self._stringArrayIDs);
    fields("boolValues", self._boolValues);
    fields("intValues", self._intValues);
    fields("floatValues", self._floatValues);
    fields("stringValues", self._stringValues);
    fields("boolArrayValues", self._boolArrayValues);
    fields("intArrayValues", self._intArrayValues);
    fields("floatArrayValues", self._floatArrayValues);
    fields("stringArrayValues", self._stringArrayValues);
}
