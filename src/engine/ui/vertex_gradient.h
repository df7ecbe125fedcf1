#pragma once

#include "engine/core/math.h"

namespace engine {

// The four corner colours of a text's colour gradient: each glyph's corners take them, so a title
// can fade from one colour at the top to another at the bottom.
struct VertexGradient {
    Color topLeft{1, 1, 1, 1};
    Color topRight{1, 1, 1, 1};
    Color bottomLeft{1, 1, 1, 1};
    Color bottomRight{1, 1, 1, 1};

    VertexGradient() = default;
    explicit VertexGradient(const Color& all)
        : topLeft(all), topRight(all), bottomLeft(all), bottomRight(all) {}
    VertexGradient(const Color& newTopLeft, const Color& newTopRight, const Color& newBottomLeft,
                   const Color& newBottomRight)
        : topLeft(newTopLeft),
          topRight(newTopRight),
          bottomLeft(newBottomLeft),
          bottomRight(newBottomRight) {}

    friend bool operator==(const VertexGradient&, const VertexGradient&) = default;
};

}  // namespace engine
