#include "engine/core/random.h"

namespace engine {
namespace {
RandomStream& Global() {
    static RandomStream stream(0u);
    return stream;
}
}  // namespace

float RandomStream::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    uint32_t bits = generator_() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Value();
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(generator_);
}

void Random::Seed(uint32_t seed) {
    Global().Seed(seed);
}
float Random::Value() {
    return Global().Value();
}
float Random::Range(float min, float max) {
    return Global().Range(min, max);
}
int Random::Range(int min, int max) {
    return Global().Range(min, max);
}

// Rejection from the enclosing square or cube: uniform, and each try is a fixed number of draws, so a
// seed gives the same points everywhere.
Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}

}  // namespace engine
