#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvo::Common::GenericNetworking {

class NetworkObject;

// Text keys to values, enumerated in the order the keys were first added. Payloads hold a handful
// of values, so a scan serves.
template <class T>
class NetworkMap {
public:
    const T* Find(std::string_view key) const {
        for (const auto& entry : _entries)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    T* Find(std::string_view key) { return const_cast<T*>(std::as_const(*this).Find(key)); }
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    // Replaces a present key's value in place, else adds the key last.
    void Set(std::string key, T value) {
        if (T* present = Find(key))
            *present = std::move(value);
        else
            _entries.emplace_back(std::move(key), std::move(value));
    }
    void Clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<std::pair<std::string, T>> _entries;
};

// Nested objects and arrays are shared: storing or merging a payload keeps the very same ones.
using NetworkObjectRef = std::shared_ptr<NetworkObject>;
template <class T>
using NetworkArray = std::shared_ptr<std::vector<T>>;

// The generic payload of the networking layer: ten maps from a text key to a value.
class NetworkObject {
public:
    // Adds every entry of `objectToAdd`, map by map; a key already present takes the new value only
    // with `overrideValues`. None adds nothing.
    void CombineWithNetworkObject(const NetworkObject* objectToAdd, bool overrideValues);
    // Every entry of `newData` replaces or adds, map by map; with `allMaps` false only the flags,
    // integers, reals and texts (an item's state holds no nested values).
    void MergeFrom(const NetworkObject* newData, bool allMaps = true);
    // One readable line: per non-empty map its heading and one bracketed piece per entry.
    std::string ToString() const;

    NetworkMap<bool> bools;
    NetworkMap<int32_t> ints;
    NetworkMap<float> floats;
    NetworkMap<std::string> strings;
    NetworkMap<NetworkObjectRef> networkObjects;
    NetworkMap<NetworkArray<bool>> boolArrays;
    NetworkMap<NetworkArray<int32_t>> intArrays;
    NetworkMap<NetworkArray<float>> floatArrays;
    NetworkMap<NetworkArray<std::string>> stringArrays;
    NetworkMap<NetworkArray<NetworkObjectRef>> networkObjectArrays;
};

}  // namespace Corvo::Common::GenericNetworking
