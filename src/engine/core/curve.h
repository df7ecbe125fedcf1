#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// A keyframed real curve. Between keys it is a cubic Hermite of the keys' tangents; before the
// first key and after the last it holds the end values.
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;   // slope arriving at the key
        float outTangent = 0;  // slope leaving the key
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;  // 0 for a curve without keys
    void AddKey(Key key);              // kept sorted by time
    const std::vector<Key>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Key> keys_;
};

// A colour gradient over [0, 1] with separate colour and alpha keys, blended linearly (or held
// at the previous key in fixed mode). Positions outside [0, 1] are clamped.
class Gradient {
public:
    enum class Mode { Blend, Fixed };
    struct ColorKey {
        Vector3 color{1, 1, 1};
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys, Mode mode = Mode::Blend);

    Color Evaluate(float time) const;  // white when there are no keys
    Mode mode() const { return mode_; }

private:
    std::vector<ColorKey> colorKeys_;
    std::vector<AlphaKey> alphaKeys_;
    Mode mode_ = Mode::Blend;
};

}  // namespace engine
