#pragma once

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/data_asset.h"
#include "engine/storage/json_serializer.h"
#include "foundation/events/secure_event.h"

namespace Corvo::Common::Utility {

// A data asset around one authored record, with an edit lock and a copy made through JSON. `T` is
// a record the JSON serialiser writes (see engine/storage/json_serializer.h); subclasses name the
// asset kind.
template <class T>
class Prototype : public engine::DataAsset {
public:
    using Callback = typename SecureEvent<T>::Listener;

    // The record
    const T& Data() const { return _data; }
    // Stores the record and announces it while the asset is editable; otherwise nothing happens.
    void SetData(T value) {
        if (!_editable) return;
        _data = std::move(value);
        OnDataChanged();
    }
    bool IsNull() const { return false; }  // a value record is never absent

    // Callbacks with the record, called in the order added. Plain: one added twice is called twice;
    // removing one removes every registration of it.
    class Callbacks {
    public:
        void Add(const Callback& call) { event_.AddListener(call, false); }
        void Remove(const Callback& call) { event_.RemoveListener(call); }

    private:
        friend class Prototype;
        SecureEvent<T> event_;
    };
    Callbacks& DataChanged() { return _dataChanged; }
    Callbacks& DataLoaded() { return _dataLoaded; }
    void OnDataChanged() { _dataChanged.event_.Invoke(_data); }
    void OnDataLoaded() { _dataLoaded.event_.Invoke(_data); }

    // Copies
    std::string SerializeToJson() const { return engine::JsonSerializer::ToJson(_data); }  // compact
    // A separate record read back from SerializeToJson: a deep copy of the serialised fields. When
    // the text does not read back, logged, a record as built.
    T Clone() const {
        T copy{};
        std::string error;
        if (!engine::JsonSerializer::FromJson(SerializeToJson(), copy, &error)) {
            engine::Log::Error(
                "Prototype \"{}\": its record did not read back from JSON ({}); the clone is a "
                "record as built.",
                name(), error);
            return T{};
        }
        return copy;
    }

    // Authoring
    bool editable() const { return _editable; }
    void SetEditable(bool editable) { _editable = editable; }
    void SetAuthoredData(T data) { _data = std::move(data); }  // the authored record, unannounced

protected:
    explicit Prototype(std::string name = {}) : DataAsset(std::move(name)) {}

private:
    bool _editable = false;  // whether SetData may replace the record
    T _data{};
    Callbacks _dataChanged;
    Callbacks _dataLoaded;
};

}  // namespace Corvo::Common::Utility
