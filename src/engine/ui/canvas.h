#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace engine {

// The root of a piece of UI: the images and labels on its object and under it belong to it.
// Data only; nothing is drawn.
class Canvas : public Component {
public:
    enum class RenderMode : uint8_t {
        Overlay,  // over the whole screen, above every camera
        Camera,   // in front of one camera (a player's view in split screen)
        World,    // a plane in the scene (name plates, world prompts)
    };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    int sortingOrder() const { return sortingOrder_; }  // higher draws above lower
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    float scaleFactor() const { return scaleFactor_; }  // UI units per screen pixel
    void SetScaleFactor(float factor);                  // positive; anything else is logged and refused

    // The canvas a UI element on `object` belongs to: the nearest on it or up its parents, or null.
    static Canvas* Of(const GameObject& object);

private:
    RenderMode renderMode_ = RenderMode::Overlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace engine
