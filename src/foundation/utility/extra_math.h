#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace Corvo::Common::Utility {

// Stateless arithmetic shared by movement, camera and interface code. Angles are degrees.
// Only RandomBool and Shuffle have side effects: they draw from the engine's global generator.
class ExtraMath {
public:
    // Remapping: (x - inMin) * (outMax - outMin) / (inMax - inMin) + outMin, unclamped, so inputs
    // outside [inMin, inMax] extrapolate. The input bounds must differ.
    static float Map(float x, float inMin, float inMax, float outMin, float outMax);

    // Manhattan distances; the 2D-from-3D form measures on the ground plane (x and z, height ignored).
    static float Manhattan3D(const engine::Vector3& pos1, const engine::Vector3& pos2);
    static float Manhattan2D(const engine::Vector2& pos1, const engine::Vector2& pos2);
    static float Manhattan2DFrom3D(const engine::Vector3& pos1, const engine::Vector3& pos2);

    // Angle from p to q in (-180, 180], positive when p x q points along `up`.
    static float AngleSigned(const engine::Vector3& p, const engine::Vector3& q, const engine::Vector3& up);
    // True when a uniform draw in [0, 1] is below 0.5 (one draw).
    static bool RandomBool();
    // `point` as a vector from the origin, turned by `angle` degrees about `axis`.
    static engine::Vector3 RotatePointAroundAxis(const engine::Vector3& point, float angle,
                                                 const engine::Vector3& axis);
    // Non-negative remainder for b > 0: result in [0, b); takes the sign of b otherwise. b == 0
    // logs an error and gives 0.
    static int32_t Modulus(int32_t a, int32_t b);

    // Smooths `rot` toward `target` component by component with the critically damped approach,
    // after flipping `target` onto `rot`'s side so the shorter arc is taken. `deriv` is the caller's
    // velocity state (per second); `deltaTime` must be positive.
    static engine::Quaternion SmoothDamp(const engine::Quaternion& rot, const engine::Quaternion& target,
                                         engine::Quaternion& deriv, float time, float maxSpeed,
                                         float deltaTime);

    // Reorders any indexable list in place: 3n swaps of two positions drawn in [0, n), a then b,
    // so exactly 6n draws (none for an empty list).
    template <class List>
    static void Shuffle(List& list);
};

template <class List>
void ExtraMath::Shuffle(List& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < 3 * count; ++i) {
        const int a = engine::Random::Range(0, count);
        const int b = engine::Random::Range(0, count);
        if (a != b) {
            using std::swap;
            swap(list[a], list[b]);
        }
    }
}

}  // namespace Corvo::Common::Utility
