#pragma once

// Math conventions of the engine, on glm: metres and seconds; y is up, z forward, x right.
// Rotations follow the left-handed rule of that frame: a positive yaw turns +z toward +x
// (yaw 0 faces +z, 90 faces +x) and a positive pitch turns the forward axis downward.
// Angles are degrees at every interface.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Color = glm::vec4;  // r, g, b, a in [0, 1]

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-5f;

inline Vector3 Up() {
    return {0, 1, 0};
}
inline Vector3 Forward() {
    return {0, 0, 1};
}
inline Vector3 Right() {
    return {1, 0, 0};
}
inline Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}

// Rotation by `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Euler angles in degrees, applied about z, then x, then y.
Quaternion Euler(float pitch, float yaw, float roll);
inline Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}
// Inverse of Euler; each angle in [0, 360).
Vector3 EulerAngles(const Quaternion& rotation);
// Pure yaw rotation: 0 faces +z, 90 faces +x.
inline Quaternion YawRotation(float yawDegrees) {
    return AngleAxis(yawDegrees, Up());
}
// Yaw of a direction's ground projection, in (-180, 180]; 0 for a vertical or zero direction.
float YawOf(const Vector3& direction);
// Rotation that faces `forward` with `up` as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
// Spherical interpolation from `a` to `b` along the shorter arc; `t` clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// The same arc with `t` not clamped: past 1 it turns on beyond `b`, below 0 back beyond `a`.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

// Scalar helpers.
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float value);  // clamped to [0, 1]; 0 when a == b
float Repeat(float t, float length);               // t wrapped into [0, length)
float DeltaAngle(float current, float target);     // shortest difference, in (-180, 180]
// `a` turned toward `b` along the shorter way by the fraction `t` (clamped to [0, 1]); unwrapped.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundHalfToEven(float value);

// Critically damped approach toward `target` over roughly `smoothTime` seconds, without
// overshoot. `velocity` is the caller's state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime);

// Smooth 1-D gradient noise, roughly in [0, 1]; the same input gives the same output for ever.
float GradientNoise(float x);

}  // namespace math
}  // namespace engine
