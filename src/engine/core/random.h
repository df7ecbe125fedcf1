#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// The global pseudo-random generator. Deterministic for a given seed; a fresh Runtime reseeds it.
class Random {
public:
    static void Seed(uint32_t seed);
    static float Value();                      // uniform in [0, 1], both ends included
    static float Range(float min, float max);  // uniform in [min, max], both ends included
    static int Range(int min, int max);        // uniform in [min, max); returns min when max <= min
    // Uniform over the disc (x, y) or the ball of radius 1, rim and surface included.
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
};

}  // namespace engine
