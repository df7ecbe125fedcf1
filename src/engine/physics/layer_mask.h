#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Layer lookups by name on the current runtime's layer table (PhysicsLayers), and a mask value.
// A mask has bit i set for layer i; -1 (every bit) means every layer.
struct LayerMask {
    int value = 0;

    // Index of the layer named `name`, or -1 when none is.
    static int NameToLayer(std::string_view name);
    // Name of `layer`, or "" when it is unnamed or out of 0..31.
    static std::string LayerToName(int layer);
    // Mask of the named layers. A name that no layer has is logged as an error and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
};

}  // namespace engine
