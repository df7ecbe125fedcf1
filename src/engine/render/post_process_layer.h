#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace engine {

// The post-processing of the camera on the same object: which anti-aliasing it applies. Data only.
class PostProcessLayer final : public Component {
public:
    enum class Antialiasing : uint8_t {
        None,
        FastApproximateAntialiasing,
        SubpixelMorphologicalAntialiasing,
        TemporalAntialiasing,
    };

    Antialiasing antialiasingMode() const { return antialiasingMode_; }
    void SetAntialiasingMode(Antialiasing mode) { antialiasingMode_ = mode; }

private:
    Antialiasing antialiasingMode_ = Antialiasing::None;
};

}  // namespace engine
