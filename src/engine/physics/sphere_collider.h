#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere around the centre offset. Its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);  // positive; a bad radius is logged and refused

    float worldRadius() const;  // radius after the object's scale

private:
    void BuildShape(const Vector3& scale, physics_detail::ColliderBullet& into) override;
    bool ShapeContains(const Vector3& local, const Vector3& scale) const override;
    Vector3 ShapeClosestPoint(const Vector3& local, const Vector3& scale) const override;
    float ScaledRadius(const Vector3& scale) const;

    float radius_ = 0.5f;
};

}  // namespace engine
