#pragma once

// Shape helpers shared by the physics sources (not a public header).

#include <cmath>
#include <memory>

#include "engine/core/math.h"
#include "engine/physics/detail/bullet_convert.h"

namespace engine::physics_detail {

// Smallest half extent or radius a shape is built with, in metres: scale 0 must not make a shape
// Bullet cannot handle.
inline constexpr float kMinShapeExtent = 1e-4f;
// Bullet rounds box edges by this margin (metres) at most; smaller boxes get a smaller one.
inline constexpr float kBoxMargin = 0.02f;

inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline float MaxAbs(float a, float b) {
    return std::fmax(std::fabs(a), std::fabs(b));
}

// A box whose rounded edges stay within its half extents.
inline void FitBoxMargin(btBoxShape& box, const Vector3& halfExtents) {
    const float smallest = std::fmin(halfExtents.x, std::fmin(halfExtents.y, halfExtents.z));
    box.setMargin(std::fmin(kBoxMargin, smallest * 0.5f));
}
inline std::unique_ptr<btBoxShape> MakeBox(const Vector3& halfExtents) {
    auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents));
    FitBoxMargin(*box, halfExtents);
    return box;
}

// Nearest point to `p` on the segment from (0, -halfLength, 0) to (0, halfLength, 0).
inline Vector3 NearestOnAxisSegment(const Vector3& p, float halfLength) {
    return Vector3(0, std::fmax(-halfLength, std::fmin(halfLength, p.y)), 0);
}

// A capsule along y: its radius and the half length of its axis segment (both scaled, metres).
struct CapsuleExtent {
    float radius;
    float halfSegment;
};
inline std::unique_ptr<btCollisionShape> MakeCapsule(const CapsuleExtent& capsule) {
    return std::make_unique<btCapsuleShape>(capsule.radius, capsule.halfSegment * 2.0f);
}
inline bool CapsuleContains(const CapsuleExtent& capsule, const Vector3& local) {
    const Vector3 d = local - NearestOnAxisSegment(local, capsule.halfSegment);
    return glm::dot(d, d) <= capsule.radius * capsule.radius;
}
inline Vector3 CapsuleClosestPoint(const CapsuleExtent& capsule, const Vector3& local) {
    const Vector3 axisPoint = NearestOnAxisSegment(local, capsule.halfSegment);
    const Vector3 d = local - axisPoint;
    const float length = glm::length(d);
    return length <= capsule.radius ? local : axisPoint + d * (capsule.radius / length);
}

// Nearest point to `p` on the triangle abc.
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);

}  // namespace engine::physics_detail
