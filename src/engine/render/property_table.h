#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Named values of one kind (a material's floats, the global textures). Tables hold a handful of
// names, so a scan in insertion order beats hashing; writing a name already present allocates
// nothing, which keeps per-frame writers of shader values allocation-free.
template <class T>
class PropertyTable {
public:
    const T* Find(std::string_view name) const {
        for (const auto& entry : entries_)
            if (entry.first == name) return &entry.second;
        return nullptr;
    }
    void Set(std::string_view name, const T& value) {
        for (auto& entry : entries_)
            if (entry.first == name) {
                entry.second = value;
                return;
            }
        entries_.emplace_back(std::string(name), value);
    }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::string, T>> entries_;
};

}  // namespace engine
