#include "progression/saving/save_chunk.h"

#include <utility>

#include "progression/saving/saving.h"

namespace {

// Index of the first entry named `id`, or the size when absent.
size_t IndexOf(const std::vector<std::string>& ids, std::string_view id) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return i;
    return ids.size();
}

template <class T>
void SetValue(std::vector<std::string>& ids, std::vector<T>& values, std::string_view id, T value) {
    const size_t index = IndexOf(ids, id);
    if (index < ids.size()) {
        values[index] = std::move(value);
        return;
    }
    ids.emplace_back(id);
    values.push_back(std::move(value));
}

template <class T>
T GetValue(const std::vector<std::string>& ids, const std::vector<T>& values, std::string_view id, T absent) {
    const size_t index = IndexOf(ids, id);
    return index < ids.size() ? values[index] : std::move(absent);
}

}  // namespace

// ---- SavableValues -------------------------------------------------------------------------------

void SaveChunk::SavableValues::SetBool(std::string_view id, bool value) {
    SetValue(_boolIDs, _boolValues, id, value);
}
bool SaveChunk::SavableValues::GetBool(std::string_view id) const {
    const size_t index = IndexOf(_boolIDs, id);
    return index < _boolIDs.size() ? static_cast<bool>(_boolValues[index]) : false;
}
bool SaveChunk::SavableValues::HasBool(std::string_view id) const {
    return IndexOf(_boolIDs, id) < _boolIDs.size();
}

void SaveChunk::SavableValues::SetInt(std::string_view id, int32_t value) {
    SetValue(_intIDs, _intValues, id, value);
}
int32_t SaveChunk::SavableValues::GetInt(std::string_view id) const {
    return GetValue(_intIDs, _intValues, id, 0);
}
bool SaveChunk::SavableValues::HasInt(std::string_view id) const {
    return IndexOf(_intIDs, id) < _intIDs.size();
}

void SaveChunk::SavableValues::SetIntArray(std::string_view id, std::shared_ptr<IntArray> value) {
    if (!value) value = std::make_shared<IntArray>();
    SetValue(_intArrayIDs, _intArrayValues, id, std::move(value));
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

void SaveChunk::SavableValues::SetStringArray(std::string_view id, std::shared_ptr<StringArray> value) {
    if (!value) value = std::make_shared<StringArray>();
    SetValue(_stringArrayIDs, _stringArrayValues, id, std::move(value));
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

// ---- SaveChunk -----------------------------------------------------------------------------------

SaveChunk::SaveChunk(std::string newChunkID) : _chunkID(std::move(newChunkID)) {}

// The save manager keeps chunks by address; a chunk must not outlive its place there.
SaveChunk::~SaveChunk() {
    Saving::ForgetChunk(*this);
}

void SaveChunk::Dispose() {
    _disposed = true;
    Saving::ForgetChunk(*this);
}
