#pragma once

namespace engine {

// A rectangle on the screen: a camera's viewport, either normalised (0..1 of the screen, origin at
// the bottom left) or in pixels.
struct ViewportRect {
    float x = 0;
    float y = 0;
    float width = 1;
    float height = 1;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    friend bool operator==(const ViewportRect&, const ViewportRect&) = default;
};

}  // namespace engine
