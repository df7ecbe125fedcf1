#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

// The frame a pose or a motion is given in: the world's, or the object's own (local to its parent
// for poses, along its own axes for turns and moves).
enum class Space { World, Self };

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World-space values are computed from the parent chain on each read.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local pose (relative to the parent).
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& position) {
        localPosition_ = position;
        TouchPose();
    }
    void SetLocalRotation(const Quaternion& rotation) {
        localRotation_ = glm::normalize(rotation);
        TouchPose();
    }
    void SetLocalScale(const Vector3& scale) {
        localScale_ = scale;
        TouchPose();
    }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * math::Forward(); }
    Vector3 right() const { return rotation() * math::Right(); }
    Vector3 up() const { return rotation() * math::Up(); }

    // Space conversions.
    Vector3 TransformPoint(const Vector3& local) const;  // position, rotation and scale
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;  // rotation and scale
    glm::mat4 localToWorldMatrix() const;

    // Hierarchy. With `worldPositionStays` the world pose is kept; otherwise the local one.
    // SetParent is refused (logged) when it would make a cycle, or move an object into or out of
    // a subtree whose destruction has begun.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view childName) const;  // direct children only
    Transform* root();
    bool IsChildOf(const Transform& other) const;  // true for itself too

    void Translate(const Vector3& offset) { SetPosition(position() + offset); }
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);

    // Change stamps, for services that keep copies of world poses (physics): every change of this
    // transform's local pose or parent takes the next value of one clock shared by all transforms.
    // A copy is stale when any transform up its parent chain has a stamp newer than the copy.
    uint64_t poseStamp() const { return poseStamp_; }
    static uint64_t poseClock() { return poseClock_; }

private:
    void TouchPose() { poseStamp_ = ++poseClock_; }

    friend class World;
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    uint64_t poseStamp_ = 0;                // clock value of the last change, 0 before any
    inline static uint64_t poseClock_ = 0;  // only grows; compared, never reset
};

}  // namespace engine
