#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider2D;

// Queries of the current runtime's ground-plane world (PhysicsWorld2D): the circles and polygons
// of Collider2D. Points are ground-plane coordinates in metres (see Collider2D for how a shape is
// placed); a layer mask has bit i set for layer i (LayerMask::GetMask).
class Physics2D {
public:
    static constexpr int kAllLayers = -1;

    // Every shape on a layer of the mask that the circle touches or overlaps, each once, in the order
    // the shapes first entered the world, into `results` (cleared first, its storage reused). Returns
    // the number found. A centre that is not finite or a radius that is not positive and finite is
    // logged and finds nothing.
    static int OverlapCircleAll(const Vector2& center, float radius, std::vector<Collider2D*>& results,
                                int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(const Vector2& center, float radius,
                                                     int layerMask = kAllLayers);
};

}  // namespace engine
