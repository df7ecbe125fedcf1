/*
 * Builds and takes apart rotations with glm and supplies the scalar and vector easing around them.
 * Degrees turn into radians only at the trigonometric and glm calls, and come back as degrees
 * before returning. The angle helpers stack: SmoothDampAngle takes the short way from DeltaAngle,
 * which wraps through Repeat. Nothing here keeps state, so a damping velocity belongs to the
 * caller, who passes the same variable back on each call.
 */
#include "engine/core/math.h"
#include "engine/core/move_towards.h"

#include <cmath>
#include <limits>

namespace engine::math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float length = glm::length(axis);
    if (length < kEpsilon) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, axis / length);
}

Quaternion Euler(float pitch, float yaw, float roll) {
    // A quaternion product applies its rightmost factor first, so this order must match the matrix
    // terms EulerAngles reads.
    return AngleAxis(yaw, Up()) * AngleAxis(pitch, Right()) * AngleAxis(roll, Forward());
}

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which would break the half-open
    // range; it becomes 0 here.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // Rotation matrix of the yaw * pitch * roll order; pitch comes from the forward axis' height.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Columns are the rotated basis vectors: m[2] = forward, m[1] = up, m[0] = right.
    float sinPitch = -m[2].y;
    // Rounding can leave the sine slightly outside [-1, 1], where asin returns NaN.
    sinPitch = sinPitch > 1 ? 1 : (sinPitch < -1 ? -1 : sinPitch);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Yaw and roll both come from terms scaled by cos(pitch), which cancels in atan2 but fades to
    // noise near the poles.
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2].x, m[2].z);
        roll = std::atan2(m[0].y, m[1].y);
    } else {
        // Looking straight up or down: fold roll into yaw.
        yaw = std::atan2(-m[0].z, m[0].x);
        roll = 0;
    }
    return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

float YawOf(const Vector3& direction) {
    if (std::fabs(direction.x) < kEpsilon && std::fabs(direction.z) < kEpsilon) return 0;
    return std::atan2(direction.x, direction.z) * kRad2Deg;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float length = glm::length(forward);
    if (length < kEpsilon) return Identity();
    Vector3 f = forward / length;
    Vector3 r = glm::cross(up, f);
    // With forward along up the cross product vanishes, so the right axis is fixed instead: facing
    // (0, 1, 0) with the default up gives an up axis of (0, 0, -1).
    if (glm::length(r) < kEpsilon) r = Right();
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));  // glm takes the shorter arc itself
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));  // glm's arc formula extrapolates for any t
}

float InverseLerp(float a, float b, float value) {
    // Also avoids dividing by zero. A reversed range works: a = 10, b = 0, value = 8 gives 0.2.
    if (a == b) return 0;
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    if (length <= 0) return 0;
    float r = t - std::floor(t / length) * length;
    // For a tiny negative t the subtraction can round up to length itself, which lies outside the
    // range.
    return r >= length ? 0 : r;
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20 below. Exactly half a turn
    // stays +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    // The second test keeps the division below away from a zero distance even when maxDistance is
    // negative.
    if (distance <= maxDistance || distance <= 0) return target;
    return current + delta * (maxDistance / distance);
}

bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    // The tolerance is relative, about 0.001 at 1000, with a fixed floor so that values near zero
    // can still match.
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8);
}

float RoundHalfToEven(float value) {
    // nearbyint follows the current floating-point rounding mode; halves go to even only under the
    // default one.
    return std::nearbyint(value);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (deltaTime <= 0) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    change = change > maxChange ? maxChange : (change < -maxChange ? -maxChange : change);
    // Limiting the change pulls the working target closer; goal keeps the real one for the
    // overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the goal.
    if ((goal - current > 0) == (output > goal)) {
        output = goal;
        // The output already equals the goal, so this leaves the velocity at zero.
        velocity = (output - goal) / deltaTime;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Moves the target to within half a turn of current: 350 toward 10 aims at 370, so the result
    // is not wrapped.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    if (deltaTime <= 0) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 goal = target;
    float maxChange = maxSpeed * smoothTime;
    float length = glm::length(change);
    // Limits the length of the whole vector, not each axis, so the direction is kept.
    if (length > maxChange && length > 0) change *= maxChange / length;
    Vector3 moved = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = moved + (change + temp) * decay;
    // A positive dot product means the output lies beyond the goal along the direction of travel.
    if (glm::dot(goal - current, output - goal) > 0) {
        output = goal;
        velocity = (output - goal) / deltaTime;
    }
    return output;
}

float GradientNoise(float x) {
    auto gradient = [](int i) {
        uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u;
        h ^= h >> 15;
        h *= 0x85EBCA77u;
        h ^= h >> 13;
        return (static_cast<float>(h & 0xFFFF) / 32767.5f) - 1.0f;  // slope in [-1, 1]
    };
    int i0 = static_cast<int>(std::floor(x));
    float f = x - static_cast<float>(i0);
    // The fade is flat at both ends of a cell, so neighbouring cells join smoothly. At a whole x,
    // f is 0 and the result is exactly 0.5.
    float fade = f * f * f * (f * (f * 6 - 15) + 10);
    float a = gradient(i0) * f;
    float b = gradient(i0 + 1) * (f - 1);
    float value = a + (b - a) * fade;  // in about [-0.5, 0.5]
    return Clamp01(value + 0.5f);
}

}  // namespace engine::math
