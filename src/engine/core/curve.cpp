/*
 * Evaluates keyed curves and gradients by finding the two keys around a time and blending between
 * them. Both depend on keys sorted by time: the constructors sort them and AddKey inserts in
 * order. The evaluators settle times at or beyond the end keys first, so the search that follows
 * has a key on either side.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given, which lets such a pair form a
    // step: the first ends the left stretch, the second begins the right.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // The same slope at both facing tangents makes the Hermite a straight line; (0, 0) to (2, 6)
    // gives 3. Equal times would divide by zero.
    float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Flat tangents at both ends: from 0 to 1, a quarter of the way in gives about 0.156.
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Key key) {
    // The new key lands after those already at its time, matching the order the stable sort keeps.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    // The end checks above rule out begin() and end() for `next`, so both neighbours exist.
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (time - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span on
    // both.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys, Mode mode)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)), mode_(mode) {
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(),
                     [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
}

namespace {
template <class K, class V, class Get>
V Sample(const std::vector<K>& keys, float t, Gradient::Mode mode, V fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after t closes the pair, so among inner keys of equal time the first
        // one answers for that exact time.
        if (t <= keys[i].time) {
            const K& a = keys[i - 1];
            const K& b = keys[i];
            if (mode == Gradient::Mode::Fixed) return t < b.time ? get(a) : get(b);
            float span = b.time - a.time;
            // Between keys at 0.2 and 0.6, t = 0.3 gives s = 0.25.
            float s = span <= 0 ? 1 : (t - a.time) / span;
            return get(a) + (get(b) - get(a)) * s;
        }
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float time) const {
    float t = math::Clamp01(time);
    // Colour and alpha are sampled separately, so their keys may differ in number and time.
    Vector3 rgb = Sample(colorKeys_, t, mode_, Vector3(1, 1, 1), [](const ColorKey& k) { return k.color; });
    float a = Sample(alphaKeys_, t, mode_, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {rgb, a};
}

}  // namespace engine
