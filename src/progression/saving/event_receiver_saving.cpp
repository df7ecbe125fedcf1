#include "progression/saving/event_receiver_saving.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "foundation/gameevents/custom_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

engine::ManagerState<EventReceiver_Saving::State> EventReceiver_Saving::state;

EventReceiver_Saving::EventReceiver_Saving() = default;
EventReceiver_Saving::~EventReceiver_Saving() = default;

void EventReceiver_Saving::Awake() {
    state->_hasLoadedSaveData = false;
    _customValuesSaveChunk = std::make_unique<SaveChunk>("customValues");
    _customValuesSaveChunk->chunkSaveEvent().AddListener(this, &EventReceiver_Saving::CustomValuesChunkSaved);
    _customValuesSaveChunk->chunkLoadEvent().AddListener(this,
                                                         &EventReceiver_Saving::CustomValuesChunkLoaded);
    Saving::AddSaveChunk(*_customValuesSaveChunk);
}

void EventReceiver_Saving::OnDestroy() {
    if (_customValuesSaveChunk) _customValuesSaveChunk->Dispose();
}

void EventReceiver_Saving::CustomValuesChunkSaved() {
    const CustomValueMap& store = CustomValues::values();
    std::vector<std::string> keys;
    std::vector<int32_t> values;
    keys.reserve(store.size());
    values.reserve(store.size());
    for (const auto& [name, value] : store) {
        keys.push_back(name);
        values.push_back(value);
    }
    SaveChunk::SavableValues& record = _customValuesSaveChunk->savableValues();
    record.SetStringArray("keys", std::move(keys));
    record.SetIntArray("values", std::move(values));
}

void EventReceiver_Saving::CustomValuesChunkLoaded() {
    const SaveChunk::SavableValues& record = _customValuesSaveChunk->savableValues();
    // Held, not just dereferenced: an absent list comes back as a fresh wrapper owned by no one else.
    const std::shared_ptr<SaveChunk::StringArray> keyList = record.GetStringArray("keys");
    const std::shared_ptr<SaveChunk::IntArray> valueList = record.GetIntArray("values");
    const std::vector<std::string>& keys = keyList->values;
    const std::vector<int32_t>& values = valueList->values;
    // The lists come from a file on disk: a damaged or edited one may pair badly. Pairs past the
    // shorter list have nothing to pair with and are dropped rather than read out of range.
    const size_t pairs = std::min(keys.size(), values.size());
    if (keys.size() != values.size())
        engine::Log::Warning(
            "EventReceiver_Saving: the \"customValues\" chunk holds {} keys and {} values; only the first {} "
            "pairs are restored.",
            keys.size(), values.size(), pairs);
    CustomValueMap restored;
    restored.Reserve(pairs);
    for (size_t i = 0; i < pairs; ++i) restored.Set(keys[i], values[i]);
    CustomValues::ReplaceAllValues(std::move(restored));
    state->_hasLoadedSaveData = true;
}
