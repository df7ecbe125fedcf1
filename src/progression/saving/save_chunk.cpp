/*
 * Keeps one owner's named values in paired arrays and moves them to and from the back end as JSON.
 * A broadcast from the save manager reaches SaveEventReceived or LoadEventReceived; a match leads
 * to Save, which lets the owner fill the record, serialises it and hands the text over, or to
 * Load, which only asks for the text. The answer arrives later through Deserialize or LoadFailed,
 * which ignore other chunks' identifiers. The helpers at the top keep each kind's names and values
 * aligned by index, and reading a stored text depends on that repair being run before the record
 * is used. An active slot is needed for a key.
 */
#include "progression/saving/save_chunk.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/storage/json_serializer.h"
#include "progression/platform/platform_serialization.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/saving.h"

namespace {

// Index of the first entry named `id`, or the size when absent.
size_t IndexOf(const std::vector<std::string>& ids, std::string_view id) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return i;
    return ids.size();
}

// Names and values are tied together only by index, so both arrays must grow in the same call.
// With names a, b and values 1, 2, setting b to 5 finds index 1 and gives 1, 5; setting c to 7
// finds nothing and appends to both, so c and 7 share index 2.
template <class V, class T>
void SetValue(std::vector<std::string>& ids, V& values, std::string_view id, T value) {
    const size_t index = IndexOf(ids, id);
    if (index < ids.size()) {
        values[index] = std::move(value);
        return;
    }
    ids.emplace_back(id);
    values.push_back(std::move(value));
}

// T is built from the stored element, so the caller gets its own copy and, for a string, can
// change it without touching the record. For a list wrapper the copy would still share the list.
// The same spelling also serves vector<bool>, whose elements are not ordinary bool objects.
template <class V, class T>
T GetValue(const std::vector<std::string>& ids, const V& values, std::string_view id, T absent) {
    const size_t index = IndexOf(ids, id);
    return index < ids.size() ? T(values[index]) : std::move(absent);
}

// A list wrapper to store: null stands for an empty list, so the values array never holds null.
template <class W>
std::shared_ptr<W> OrEmpty(std::shared_ptr<W> value) {
    return value ? std::move(value) : std::make_shared<W>();
}

// Stored names and values come from a file a player can edit: each kind is brought back to the
// record's shape (arrays of equal length, each name once) before anyone indexes with it.
template <class V>
void MakeSound(const char* idsName, const char* valuesName, std::vector<std::string>& ids, V& values,
               std::vector<std::string>& warnings) {
    // Lengths are evened out first, because the loop below uses one index for both arrays and
    // would read past the end of a shorter values array.
    if (ids.size() != values.size()) {
        const size_t pairs = std::min(ids.size(), values.size());
        // Built before the resizes, since the message quotes both original sizes.
        warnings.push_back(LoadedValues::Describe(
            idsName,
            fmt::format("holds {} names, but \"{}\" {} values", ids.size(), valuesName, values.size()),
            fmt::format("only the first {} pairs are kept", pairs)));
        ids.resize(pairs);
        values.resize(pairs);
    }
    // Copies, not views: the kept names move down over the dropped ones, which would change what a
    // view into their old places reads.
    std::unordered_set<std::string> seen;
    // Compacts in place: i reads, kept writes, and kept never passes i. Names a, b, a, c with
    // values 1, 2, 3, 4 keep a and b, drop the second a with its 3, then move c and 4 from index 3
    // to index 2, ending as a, b, c with 1, 2, 4.
    size_t kept = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!seen.insert(ids[i]).second) {
            warnings.push_back(LoadedValues::Describe(
                ids[i], fmt::format("occurs more than once in \"{}\"", idsName), "the first is kept"));
            continue;
        }
        // Until something is dropped the two indexes are equal, and moving a string or pointer
        // onto itself could lose its content.
        if (kept != i) {
            ids[kept] = std::move(ids[i]);
            values[kept] = std::move(values[i]);
        }
        ++kept;
    }
    // Cuts off the tail, which holds dropped entries and moved-from leftovers. Both arrays are cut
    // to the same count, so the pairing still holds.
    ids.resize(kept);
    values.resize(kept);
}

}  // namespace

// ---- SavableValues -------------------------------------------------------------------------------

void SaveChunk::SavableValues::SetBool(std::string_view id, bool value) {
    SetValue(_boolIDs, _boolValues, id, value);
}
bool SaveChunk::SavableValues::GetBool(std::string_view id) const {
    return GetValue(_boolIDs, _boolValues, id, false);
}
bool SaveChunk::SavableValues::HasBool(std::string_view id) const {
    return IndexOf(_boolIDs, id) < _boolIDs.size();
}

void SaveChunk::SavableValues::SetInt(std::string_view id, int32_t value) {
    SetValue(_intIDs, _intValues, id, value);
}
// A stored 0 and an absent name look the same here; HasInt tells them apart. The other kinds have
// the same pair of calls for the same reason.
int32_t SaveChunk::SavableValues::GetInt(std::string_view id) const {
    return GetValue(_intIDs, _intValues, id, int32_t{0});
}
bool SaveChunk::SavableValues::HasInt(std::string_view id) const {
    return IndexOf(_intIDs, id) < _intIDs.size();
}

void SaveChunk::SavableValues::SetFloat(std::string_view id, float value) {
    SetValue(_floatIDs, _floatValues, id, value);
}
float SaveChunk::SavableValues::GetFloat(std::string_view id) const {
    return GetValue(_floatIDs, _floatValues, id, 0.0f);
}
bool SaveChunk::SavableValues::HasFloat(std::string_view id) const {
    return IndexOf(_floatIDs, id) < _floatIDs.size();
}

void SaveChunk::SavableValues::SetString(std::string_view id, std::string value) {
    SetValue(_stringIDs, _stringValues, id, std::move(value));
}
std::string SaveChunk::SavableValues::GetString(std::string_view id) const {
    return GetValue(_stringIDs, _stringValues, id, std::string());
}
bool SaveChunk::SavableValues::HasString(std::string_view id) const {
    return IndexOf(_stringIDs, id) < _stringIDs.size();
}

void SaveChunk::SavableValues::SetBoolArray(std::string_view id, std::shared_ptr<BoolArray> value) {
    SetValue(_boolArrayIDs, _boolArrayValues, id, OrEmpty(std::move(value)));
}
// Wraps the plain list in a new wrapper and goes through the shared_ptr overload, so there is one
// path into the record. Unlike that overload, it leaves the caller with no handle on the stored
// list.
void SaveChunk::SavableValues::SetBoolArray(std::string_view id, std::vector<bool> values) {
    SetBoolArray(id, std::make_shared<BoolArray>(std::move(values)));
}
// Does not use GetValue, whose fallback is an argument and would be allocated even when the name
// is present; here the empty wrapper is made only on a miss. Changes to that fallback wrapper
// reach the record only if it is passed to SetBoolArray.
std::shared_ptr<SaveChunk::BoolArray> SaveChunk::SavableValues::GetBoolArray(std::string_view id) const {
    const size_t index = IndexOf(_boolArrayIDs, id);
    return index < _boolArrayIDs.size() ? _boolArrayValues[index] : std::make_shared<BoolArray>();
}
bool SaveChunk::SavableValues::HasBoolArray(std::string_view id) const {
    return IndexOf(_boolArrayIDs, id) < _boolArrayIDs.size();
}

void SaveChunk::SavableValues::SetIntArray(std::string_view id, std::shared_ptr<IntArray> value) {
    SetValue(_intArrayIDs, _intArrayValues, id, OrEmpty(std::move(value)));
}
void SaveChunk::SavableValues::SetIntArray(std::string_view id, std::vector<int32_t> values) {
    SetIntArray(id, std::make_shared<IntArray>(std::move(values)));
}
std::shared_ptr<SaveChunk::IntArray> SaveChunk::SavableValues::GetIntArray(std::string_view id) const {
    const size_t index = IndexOf(_intArrayIDs, id);
    return index < _intArrayIDs.size() ? _intArrayValues[index] : std::make_shared<IntArray>();
}
bool SaveChunk::SavableValues::HasIntArray(std::string_view id) const {
    return IndexOf(_intArrayIDs, id) < _intArrayIDs.size();
}

void SaveChunk::SavableValues::SetFloatArray(std::string_view id, std::shared_ptr<FloatArray> value) {
    SetValue(_floatArrayIDs, _floatArrayValues, id, OrEmpty(std::move(value)));
}
void SaveChunk::SavableValues::SetFloatArray(std::string_view id, std::vector<float> values) {
    SetFloatArray(id, std::make_shared<FloatArray>(std::move(values)));
}
std::shared_ptr<SaveChunk::FloatArray> SaveChunk::SavableValues::GetFloatArray(std::string_view id) const {
    const size_t index = IndexOf(_floatArrayIDs, id);
    return index < _floatArrayIDs.size() ? _floatArrayValues[index] : std::make_shared<FloatArray>();
}
bool SaveChunk::SavableValues::HasFloatArray(std::string_view id) const {
    return IndexOf(_floatArrayIDs, id) < _floatArrayIDs.size();
}

void SaveChunk::SavableValues::SetStringArray(std::string_view id, std::shared_ptr<StringArray> value) {
    SetValue(_stringArrayIDs, _stringArrayValues, id, OrEmpty(std::move(value)));
}
void SaveChunk::SavableValues::SetStringArray(std::string_view id, std::vector<std::string> values) {
    SetStringArray(id, std::make_shared<StringArray>(std::move(values)));
}
std::shared_ptr<SaveChunk::StringArray> SaveChunk::SavableValues::GetStringArray(std::string_view id) const {
    const size_t index = IndexOf(_stringArrayIDs, id);
    return index < _stringArrayIDs.size() ? _stringArrayValues[index] : std::make_shared<StringArray>();
}
bool SaveChunk::SavableValues::HasStringArray(std::string_view id) const {
    return IndexOf(_stringArrayIDs, id) < _stringArrayIDs.size();
}

// ---- JSON form -----------------------------------------------------------------------------------

std::string SaveChunk::SavableValues::ToJson() const {
    return engine::JsonSerializer::ToJson(*this);
}

std::optional<SaveChunk::SavableValues> SaveChunk::SavableValues::FromJson(
    std::string_view text, std::string& error, std::vector<std::string>& warnings) {
    // Checked apart from the parser so that the error names the actual cause. Deserialize also
    // treats an empty text separately, by a milder log entry.
    if (text.empty()) {
        error = "the stored text is empty";
        return std::nullopt;
    }
    // Parsing fills a local record, so a failure halfway leaves the chunk's current values alone.
    // Its arrays start empty, which is what a missing member is left with.
    SavableValues record;
    engine::JsonSerializer::ReadNotes notes;
    if (!engine::JsonSerializer::FromJson(text, record, &error, &notes)) return std::nullopt;
    // Every save writes all sixteen members once each: anything else was edited or damaged.
    for (const std::string& name : notes.unknown)
        warnings.push_back(LoadedValues::Describe(name, "is no member of a chunk", "it is ignored"));
    for (const std::string& name : notes.absent)
        warnings.push_back(LoadedValues::Describe(name, "is missing", "it reads as empty"));
    for (const std::string& name : notes.repeated)
        warnings.push_back(LoadedValues::Describe(name, "occurs more than once", "its first value is kept"));
    // Runs after the member notes because a missing member shows up here too. If intIDs holds
    // CurrentAlien but intValues is missing, there is 1 name and 0 values, so 0 pairs are kept:
    // the name goes, a second warning is added, and GetInt returns 0 for it. A new kind of value
    // needs its own call here.
    MakeSound("boolIDs", "boolValues", record._boolIDs, record._boolValues, warnings);
    MakeSound("intIDs", "intValues", record._intIDs, record._intValues, warnings);
    MakeSound("floatIDs", "floatValues", record._floatIDs, record._floatValues, warnings);
    MakeSound("stringIDs", "stringValues", record._stringIDs, record._stringValues, warnings);
    MakeSound("boolArrayIDs", "boolArrayValues", record._boolArrayIDs, record._boolArrayValues, warnings);
    MakeSound("intArrayIDs", "intArrayValues", record._intArrayIDs, record._intArrayValues, warnings);
    MakeSound("floatArrayIDs", "floatArrayValues", record._floatArrayIDs, record._floatArrayValues, warnings);
    MakeSound("stringArrayIDs", "stringArrayValues", record._stringArrayIDs, record._stringArrayValues,
              warnings);
    return record;
}

// ---- SaveChunk -----------------------------------------------------------------------------------

SaveChunk::SaveChunk(std::string newChunkID) : _chunkID(std::move(newChunkID)) {
    // The serializer pointer is null until the back end exists; in that case Load does the
    // registration later. The save and load broadcasts are joined regardless, so an early chunk
    // still hears them.
    if (Saving::platformSerializer()) ListenToBackEnd();
    Saving::saveEvent().AddListener(this, &SaveChunk::SaveEventReceived);
    Saving::loadEvent().AddListener(this, &SaveChunk::LoadEventReceived);
}

// The events and the save manager know the chunk by address; none may keep it past its end.
SaveChunk::~SaveChunk() {
    // The qualified call makes plain that only this class's clean-up runs: by now a derived part
    // is already destroyed, so an override of Dispose is not reached from here.
    SaveChunk::Dispose();
}

// May run twice, once from the owner and once from the destructor; the second pass finds _backEnd
// null and skips the back end's events.
void SaveChunk::Dispose() {
    // The remembered pointer is only compared until it proves to be the current back end; a back
    // end that has been replaced is not dereferenced.
    if (_backEnd && _backEnd == Saving::platformSerializer()) {
        _backEnd->dataLoadedEvent().RemoveListener(this, &SaveChunk::Deserialize);
        _backEnd->dataLoadFailedEvent().RemoveListener(this, &SaveChunk::LoadFailed);
    }
    _backEnd = nullptr;
    Saving::saveEvent().RemoveListener(this, &SaveChunk::SaveEventReceived);
    Saving::loadEvent().RemoveListener(this, &SaveChunk::LoadEventReceived);
    Saving::ForgetChunk(*this);
    _disposed = true;
}

// Needs a non-null platform serializer; both callers check that first. Deserialize is virtual, so
// a call through this member pointer reaches a derived class's override.
void SaveChunk::ListenToBackEnd() {
    _backEnd = Saving::platformSerializer();
    _backEnd->dataLoadedEvent().AddListener(this, &SaveChunk::Deserialize);
    _backEnd->dataLoadFailedEvent().AddListener(this, &SaveChunk::LoadFailed);
}

// Save and Load take the empty result as the sign that there is no key. The layout must stay in
// step with IsFullChunkID, which checks the same text piece by piece.
std::string SaveChunk::fullChunkID() const {
    const SaveSlot* slot = Saving::activeSlot();
    return slot ? "saving." + slot->slotID() + "." + _chunkID : std::string();
}

bool SaveChunk::IsFullChunkID(std::string_view id) const {
    const SaveSlot* slot = Saving::activeSlot();
    if (!slot) return false;
    constexpr std::string_view kPrefix = "saving.";
    const std::string& slotID = slot->slotID();
    // For slot1 and coins the length must be 7 + 5 + 1 + 5 = 18, as in "saving.slot1.coins".
    // Fixing the length first also guarantees that at least the dot is left after both prefixes
    // are removed, so front() below has a character to read.
    if (id.size() != kPrefix.size() + slotID.size() + 1 + _chunkID.size()) return false;
    if (!id.starts_with(kPrefix)) return false;
    id.remove_prefix(kPrefix.size());
    if (!id.starts_with(slotID)) return false;
    id.remove_prefix(slotID.size());
    return id.front() == '.' && id.substr(1) == _chunkID;
}

void SaveChunk::SaveEventReceived(const std::string& newFullChunkID) {
    // The empty test stands on its own because IsFullChunkID is false while no slot is active; a
    // broadcast to all chunks then still reaches Save, which logs why nothing was written.
    if (newFullChunkID.empty() || IsFullChunkID(newFullChunkID)) Save();
}

void SaveChunk::LoadEventReceived(const std::string& newFullChunkID) {
    // With no active slot, an empty broadcast still reaches Load and ends in a NoSlot failure,
    // while a named one matches no chunk and is ignored.
    if (newFullChunkID.empty() || IsFullChunkID(newFullChunkID)) Load();
}

void SaveChunk::Save() {
    Corvo::Common::Platform::PlatformSerialization* backEnd = Saving::platformSerializer();
    const std::string key = fullChunkID();
    if (!backEnd || key.empty()) {
        engine::Log::Warning(
            "SaveChunk \"{}\": not saved, no save slot is active yet (the save back end is not ready).",
            _chunkID);
        return;
    }
    // Raised only once there is somewhere to write, and before Serialize, since this is where the
    // owner puts its current state into the record. The key was taken earlier, so the text goes to
    // the slot that was active when the save began.
    _chunkSaveEvent.Invoke();
    const std::string text = Serialize();
    // No record serialises to nothing: an empty text means writing it failed (logged), and it
    // would replace the stored chunk with a text that loads as nothing stored.
    if (text.empty()) {
        engine::Log::Error(
            "SaveChunk \"{}\": not saved, its values could not be written as JSON; the stored chunk is kept.",
            key);
        return;
    }
    // The back end's answer names no key. The desktop one answers inside its call, so an answer
    // heard during it is this write's; one that answers later is not reported here.
    // Waits for PlatformSerialization_Xbox: its writes complete frames later, one answer per write in
    // order; those answers are to be matched to the keys written, then reported here.
    _saveAnswer.reset();
    backEnd->dataSavedEvent().AddListener(this, &SaveChunk::SaveAnswered);
    backEnd->Save(key, text);
    backEnd->dataSavedEvent().RemoveListener(this, &SaveChunk::SaveAnswered);
    // Tests whether an answer came, not what it was: a reported failure is passed on as false, and
    // silence reports nothing.
    if (_saveAnswer) Saving::ChunkWritten(key, *_saveAnswer);
}

void SaveChunk::SaveAnswered(bool stored) {
    _saveAnswer = stored;
}

void SaveChunk::Load() {
    Corvo::Common::Platform::PlatformSerialization* backEnd = Saving::platformSerializer();
    const std::string key = fullChunkID();
    if (!backEnd || key.empty()) {
        engine::Log::Warning(
            "SaveChunk \"{}\": not loaded, no save slot is active yet (the save back end is not ready).",
            _chunkID);
        _chunkLoadFailedEvent.Invoke(LoadFailure::NoSlot);
        return;
    }
    // A chunk made before the back end existed would otherwise never hear its own answer, and its
    // owner would play on with fresh state and save it over the stored one.
    if (_backEnd != backEnd) ListenToBackEnd();
    backEnd->Load({key});
}

std::string SaveChunk::Serialize() {
    return _savableValues.ToJson();
}

void SaveChunk::Deserialize(const std::string& id, const std::string& serializedData) {
    // The back end's event is heard by all listening chunks, so each one picks out its own answer
    // by identifier.
    if (!IsFullChunkID(id)) return;
    std::string error;
    std::vector<std::string> warnings;
    std::optional<SavableValues> record = SavableValues::FromJson(serializedData, error, warnings);
    if (!record && serializedData.empty()) {
        // Back ends announce an empty text for keys they hold nothing under.
        engine::Log::Warning(
            "SaveChunk \"{}\": the stored text is empty; the chunk keeps its current values and its owner "
            "is told its load failed.",
            id);
        _chunkLoadFailedEvent.Invoke(LoadFailure::Unparsable);
        return;
    }
    if (!record) {
        engine::Log::Error(
            "SaveChunk \"{}\": the stored text can't be read ({}); the chunk keeps its current values and "
            "its owner is told its load failed.",
            id, error);
        _chunkLoadFailedEvent.Invoke(LoadFailure::Unparsable);
        return;
    }
    // Warnings are logged only for a record that is accepted; FromJson adds none before its
    // failure returns.
    const LoadedValues loaded(*this);
    for (const std::string& warning : warnings) loaded.Warn(warning);
    // The order matters: the record is replaced first, then the save manager is told, and the
    // owner last, so its handler reads the new values. References into the old arrays do not
    // survive this.
    _savableValues = std::move(*record);
    Saving::ChunkLoaded(*this);
    _chunkLoadEvent.Invoke();
}

void SaveChunk::LoadFailed(const std::string& id) {
    if (!IsFullChunkID(id)) return;
    Corvo::Common::Platform::PlatformSerialization* backEnd = Saving::platformSerializer();
    // The back end is asked about this key to tell a damaged text from an absent one. Without a
    // back end the failure counts as NothingStored.
    _chunkLoadFailedEvent.Invoke(backEnd && backEnd->StoredTextUnreadable(id) ? LoadFailure::Unreadable
                                                                              : LoadFailure::NothingStored);
}
