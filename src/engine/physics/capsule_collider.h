#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule around the centre offset, along one local axis of the object. `height` is the whole
// length, end caps included; a height below twice the radius makes a sphere. The height scales
// with the object's scale along the axis, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
public:
    enum Direction { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

    float radius() const { return radius_; }
    void SetRadius(float radius);  // positive; a bad value is logged and refused
    float height() const { return height_; }
    void SetHeight(float height);  // 0 or more; a bad value is logged and refused
    int direction() const { return direction_; }
    void SetDirection(int axis);  // kAxisX, kAxisY or kAxisZ

private:
    void BuildShape(const Vector3& scale, physics_detail::ColliderBullet& into) override;
    bool ShapeContains(const Vector3& local, const Vector3& scale) const override;
    Vector3 ShapeClosestPoint(const Vector3& local, const Vector3& scale) const override;
    Quaternion ShapeAxis() const override;
    void Scaled(const Vector3& scale, float& radius, float& halfSegment) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = kAxisY;
};

}  // namespace engine
