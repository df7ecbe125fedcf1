#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

// One deterministic pseudo-random sequence. The global one below serves the game at large; a
// system whose draws must not shift everyone else's (how many walkers come and go should not change
// a fight's critical hits) keeps a stream of its own.
class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 0) : generator_(seed) {}
    void Seed(uint32_t seed) { generator_.seed(seed); }
    float Value();                      // uniform in [0, 1], both ends included
    float Range(float min, float max);  // uniform in [min, max], both ends included
    int Range(int min, int max);        // uniform in [min, max); returns min when max <= min

private:
    std::mt19937 generator_;
};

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
