#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// A light on its object, as data: nothing is lit. Its direction is the object's rotation; tests read
// back its colour and intensity.
class Light final : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity > 0 ? intensity : 0; }  // negative: 0

private:
    Color color_{1, 1, 1, 1};
    float intensity_ = 1;
};

}  // namespace engine
