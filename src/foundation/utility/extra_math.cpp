/*
 * Provides remapping, distances summed per axis, signed angles, integer wrap-around and quaternion
 * smoothing as independent static functions. Of these, SmoothDamp carries state from one call to
 * the next, in the velocity that its caller stores and passes back each time.
 */
#include "foundation/utility/extra_math.h"

#include <cmath>

#include "engine/core/log.h"

namespace Corvo::Common::Utility {

// Mapping 5 from 0..10 to 100..200 gives 5 * 100 / 10 + 100 = 150.
float ExtraMath::Map(float x, float inMin, float inMax, float outMin, float outMax) {
    // Multiplied before dividing, as every caller's tuning assumes.
    return (x - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

float ExtraMath::Manhattan3D(const engine::Vector3& pos1, const engine::Vector3& pos2) {
    return std::fabs(pos1.x - pos2.x) + std::fabs(pos1.y - pos2.y) + std::fabs(pos1.z - pos2.z);
}

float ExtraMath::Manhattan2D(const engine::Vector2& pos1, const engine::Vector2& pos2) {
    return std::fabs(pos1.x - pos2.x) + std::fabs(pos1.y - pos2.y);
}

float ExtraMath::Manhattan2DFrom3D(const engine::Vector3& pos1, const engine::Vector3& pos2) {
    return std::fabs(pos1.x - pos2.x) + std::fabs(pos1.z - pos2.z);
}

float ExtraMath::AngleSigned(const engine::Vector3& p, const engine::Vector3& q, const engine::Vector3& up) {
    // The cross product supplies the sine and the dot product the cosine, both scaled by the same
    // two lengths, so p and q need not be normalized. The angle is exact when `up` has unit length
    // and is perpendicular to both.
    return std::atan2(glm::dot(up, glm::cross(p, q)), glm::dot(p, q)) * 57.29578f;
}

bool ExtraMath::RandomBool() {
    return engine::Random::Value() < 0.5f;
}

engine::Vector3 ExtraMath::RotatePointAroundAxis(const engine::Vector3& point, float angle,
                                                 const engine::Vector3& axis) {
    return engine::math::AngleAxis(angle, axis) * point;
}

// The % operator takes the sign of the dividend, so b is added and the remainder taken again. For
// a = -1 and b = 5 the steps give -1, 4, 4; for a = 7 they give 2, 7, 2.
int32_t ExtraMath::Modulus(int32_t a, int32_t b) {
    if (b == 0) {
        engine::Log::Error("ExtraMath.Modulus: the divisor is 0; returning 0. Pass a non-zero size.");
        return 0;
    }
    // In 64 bits: INT32_MIN rem -1 and the sum (a rem b) + b would overflow 32 bits. The result
    // lies strictly between 0 and b, so it always fits back.
    const int64_t wide = ((static_cast<int64_t>(a) % b) + b) % b;
    return static_cast<int32_t>(wide);
}

engine::Quaternion ExtraMath::SmoothDamp(const engine::Quaternion& rot, const engine::Quaternion& target,
                                         engine::Quaternion& deriv, float time, float maxSpeed,
                                         float deltaTime) {
    // q and -q are the same rotation; damping toward the one on rot's side takes the shorter arc.
    const float dot = rot.x * target.x + rot.y * target.y + rot.z * target.z + rot.w * target.w;
    const float sign = dot > 0.0f ? 1.0f : -1.0f;
    const engine::Quaternion goal(target.w * sign, target.x * sign, target.y * sign, target.z * sign);

    using engine::math::SmoothDamp;
    // Damping four components separately does not preserve unit length, so the result is
    // normalized below before it serves as a rotation.
    engine::Quaternion result(SmoothDamp(rot.w, goal.w, deriv.w, time, maxSpeed, deltaTime),
                              SmoothDamp(rot.x, goal.x, deriv.x, time, maxSpeed, deltaTime),
                              SmoothDamp(rot.y, goal.y, deriv.y, time, maxSpeed, deltaTime),
                              SmoothDamp(rot.z, goal.z, deriv.z, time, maxSpeed, deltaTime));

    const float length =
        std::sqrt(result.x * result.x + result.y * result.y + result.z * result.z + result.w * result.w);
    if (length > 0.00001f) {
        result =
            engine::Quaternion(result.w / length, result.x / length, result.y / length, result.z / length);
    } else {
        result = engine::Quaternion(0, 0, 0, 0);
    }

    const float inverseDelta = 1.0f / deltaTime;
    // The velocity is derived again from the normalized result, replacing what the four calls left
    // in it, so the next call continues from the change really made.
    deriv = engine::Quaternion((result.w - rot.w) * inverseDelta, (result.x - rot.x) * inverseDelta,
                               (result.y - rot.y) * inverseDelta, (result.z - rot.z) * inverseDelta);
    return result;
}

}  // namespace Corvo::Common::Utility
