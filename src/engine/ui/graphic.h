#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas;

// Base of the UI elements that would be drawn: images and labels. Data only; nothing is drawn, so
// a test reads back what a player would see (colour, fade, and the element's own content).
class Graphic : public Component {
public:
    const Color& color() const { return color_; }  // tint; labels take it as the text colour
    void SetColor(const Color& color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }  // takes pointer and touch input
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // Queries
    Canvas* canvas() const;        // the canvas it belongs to, or null (then it would not show)
    float effectiveAlpha() const;  // the colour's alpha times every canvas group above it

private:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

}  // namespace engine
