#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace Corvo::Common::GameEvents {

// The payload of one game-event send: six name -> value maps, one per kind. Names compare exactly
// (case-sensitive); each kind is its own name space. Built by the sender, read by every listener
// of that one send, never kept by the bus.
class GameEventInfo {
public:
    // A small map kept in insertion order; payloads hold a handful of values, so a scan beats
    // hashing and keeps the build to one allocation per kind.
    template <class T>
    class NamedValues {
    public:
        const T* Find(std::string_view name) const;
        bool Contains(std::string_view name) const { return Find(name) != nullptr; }
        size_t size() const { return entries_.size(); }
        bool empty() const { return entries_.empty(); }
        auto begin() const { return entries_.begin(); }
        auto end() const { return entries_.end(); }

    private:
        friend class GameEventInfo;
        std::vector<std::pair<std::string, T>> entries_;
    };

    // Reads: a name that is absent gives false, 0, 0.0, "", none and "" respectively.
    bool GetBool(std::string_view name) const;
    int32_t GetInt(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    const std::string& GetString(std::string_view name) const;
    engine::Object* GetObject(std::string_view name) const;  // none too once the object is destroyed
    const std::string& GetFMODEvent(std::string_view name) const;
    // None when absent or destroyed; an object of another type logs an error and gives none.
    template <class T>
    T* GetObject(std::string_view name) const;

    // Adds a new name. A name already present in that kind logs an error, keeps the first value
    // and returns false: a payload never silently holds two values under one name.
    bool PutBool(std::string name, bool value);
    bool PutInt(std::string name, int32_t value);
    bool PutFloat(std::string name, float value);
    bool PutString(std::string name, std::string value);
    bool PutObject(std::string name, const engine::Object* value);
    bool PutFMODEvent(std::string name, std::string value);

    // Whether the name is present; true for an object value even after that object is destroyed.
    bool HasBool(std::string_view name) const { return _bools.Contains(name); }
    bool HasInt(std::string_view name) const { return _ints.Contains(name); }
    bool HasFloat(std::string_view name) const { return _floats.Contains(name); }
    bool HasString(std::string_view name) const { return _strings.Contains(name); }
    bool HasObject(std::string_view name) const { return _objects.Contains(name); }
    bool HasFMODEvent(std::string_view name) const { return _fmodEvents.Contains(name); }

    // The maps themselves, read-only.
    const NamedValues<bool>& bools() const { return _bools; }
    const NamedValues<int32_t>& ints() const { return _ints; }
    const NamedValues<float>& floats() const { return _floats; }
    const NamedValues<std::string>& strings() const { return _strings; }
    const NamedValues<engine::ObjectHandle>& objects() const { return _objects; }
    const NamedValues<std::string>& fmodEvents() const { return _fmodEvents; }  // audio event paths

private:
    template <class T>
    static bool Put(NamedValues<T>& map, const char* kind, std::string name, T value);
    static void ReportWrongObjectType(std::string_view name, const engine::Object& object,
                                      const std::type_info& wanted);

    NamedValues<bool> _bools;
    NamedValues<int32_t> _ints;
    NamedValues<float> _floats;
    NamedValues<std::string> _strings;
    NamedValues<engine::ObjectHandle> _objects;  // generation-checked: a destroyed object reads as none
    NamedValues<std::string> _fmodEvents;
};

// ---------------------------------------------------------------------------------------------------

template <class T>
const T* GameEventInfo::NamedValues<T>::Find(std::string_view name) const {
    for (const auto& entry : entries_)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

template <class T>
T* GameEventInfo::GetObject(std::string_view name) const {
    engine::Object* object = GetObject(name);
    if (!object) return nullptr;
    if (T* typed = dynamic_cast<T*>(object)) return typed;
    ReportWrongObjectType(name, *object, typeid(T));
    return nullptr;
}

}  // namespace Corvo::Common::GameEvents
