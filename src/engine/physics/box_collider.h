#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box around the centre offset, `size` metres along the object's local axes (before scale).
class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);  // every component positive; a bad size is logged and refused

private:
    void BuildShape(const Vector3& scale, physics_detail::ColliderBullet& into) override;
    bool ShapeContains(const Vector3& local, const Vector3& scale) const override;
    Vector3 ShapeClosestPoint(const Vector3& local, const Vector3& scale) const override;
    Vector3 HalfExtents(const Vector3& scale) const;

    Vector3 size_{1, 1, 1};
};

}  // namespace engine
