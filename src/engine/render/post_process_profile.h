#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/scene/data_asset.h"

namespace engine {

// Colour grading: the exposure applied after tone mapping, in stops (0: unchanged).
struct ColorGrading {
    bool enabled = true;
    float postExposure = 0;
};

// Depth of field: the blur of what lies off the focus distance (metres).
struct DepthOfField {
    bool enabled = true;
    float focusDistance = 10;
};

// Lens distortion: barrel (positive) or pincushion (negative) bending, in -100..100.
struct LensDistortion {
    bool enabled = true;
    float intensity = 0;
};

// An authored set of post-processing effects. A profile holds each kind of setting at most once,
// and may lack any of them; code asks before it writes. Data only.
class PostProcessProfile final : public DataAsset {
public:
    explicit PostProcessProfile(std::string name = "PostProcessProfile") : DataAsset(std::move(name)) {}

    // The setting of kind T, or none when the profile lacks it (T: ColorGrading, DepthOfField,
    // LensDistortion).
    template <class T>
    T* GetSetting() {
        auto& slot = Slot<T>();
        return slot ? &*slot : nullptr;
    }
    template <class T>
    bool HasSettings() const {
        return const_cast<PostProcessProfile*>(this)->GetSetting<T>() != nullptr;
    }
    // Adds the setting with its defaults (an existing one is kept) and returns it.
    template <class T>
    T& AddSettings() {
        auto& slot = Slot<T>();
        if (!slot) slot.emplace();
        return *slot;
    }
    template <class T>
    void RemoveSettings() {
        Slot<T>().reset();
    }

private:
    template <class T>
    std::optional<T>& Slot() {
        if constexpr (std::is_same_v<T, ColorGrading>)
            return colorGrading_;
        else if constexpr (std::is_same_v<T, DepthOfField>)
            return depthOfField_;
        else {
            static_assert(std::is_same_v<T, LensDistortion>, "no such post-processing setting");
            return lensDistortion_;
        }
    }

    std::optional<ColorGrading> colorGrading_;
    std::optional<DepthOfField> depthOfField_;
    std::optional<LensDistortion> lensDistortion_;
};

}  // namespace engine
