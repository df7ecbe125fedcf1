/*
 * Stores poses relative to the parent and answers world queries by recursing up the parent chain,
 * so moving an ancestor needs no update of its descendants. World setters run the chain backwards
 * to find the local value to store, then stamp the change. Reparenting links both sides, advances
 * the shared hierarchy version and tells the world last, once links and pose are settled.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/hierarchy_version.h"
#include "engine/scene/world.h"

namespace engine {

namespace {
uint64_t hierarchyVersion = 0;
}  // namespace

uint64_t HierarchyVersion() {
    return hierarchyVersion;
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation, the same order as TransformPoint.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    // Normalizing at each level keeps rounding error from building up down a deep chain.
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vector3 Transform::lossyScale() const {
    // Multiplies per axis and ignores rotation, so it is only approximate when a rotated child
    // sits under an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    TouchPose();
}

void Transform::SetRotation(const Quaternion& rotation) {
    Quaternion r = glm::normalize(rotation);
    // Solves parent * local = world for local: under a parent yawed 90 degrees, a world yaw of 120
    // is stored as 30.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : r;
    TouchPose();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localRotation_ * (localScale_ * local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Ancestors are undone first, outermost to innermost, then this transform's offset, rotation
    // and scale. With offset 10 and scale 2, a parent-space 14 becomes 2.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = glm::inverse(localRotation_) * (p - localPosition_);
    // A zero scale flattens its axis and can't be inverted, so that coordinate becomes 0 instead
    // of infinity or NaN.
    auto safeDivide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safeDivide(p.x, localScale_.x), safeDivide(p.y, localScale_.y), safeDivide(p.z, localScale_.z)};
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    return rotation() * local;
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    Vector3 v = localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformVector(v) : v;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->gameObject().name() == childName) return child;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    Quaternion delta = math::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(delta * rotation());
    else
        SetLocalRotation(localRotation_ * delta);
}

void Transform::DetachFromParent() {
    // Local values stay as they are, so the world pose may jump; SetParent saves it beforehand for
    // this reason.
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    ++hierarchyVersion;
    TouchPose();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent refused: \"{}\" is \"{}\" or one of its children, which would make a cycle.",
                   parent->gameObject().name(), owner_->name());
        return;
    }
    // A subtree being destroyed is freed as a whole: a member moved out of it, or an object moved
    // into it, would leave a parent or child pointer to freed memory.
    const GameObject* dying = owner_->destroying_ || owner_->IsDestroyed() ? owner_
                              : parent && (parent->owner_->destroying_ || parent->owner_->IsDestroyed())
                                  ? parent->owner_
                                  : nullptr;
    if (dying) {
        Log::Error("SetParent refused: \"{}\" is being destroyed.", dying->name());
        return;
    }
    // Must be read before detaching, while the old parent chain still defines them.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    // DetachFromParent does nothing for a root, so this step covers a root gaining its first
    // parent.
    ++hierarchyVersion;
    if (parent_) parent_->children_.push_back(this);
    TouchPose();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
        auto safeDivide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
        // A world scale of 6 under a parent scale of 2 is stored as 3.
        localScale_ = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)};
    }
    // This can move the subtree to the parent's scene and run enable or disable hooks, which then
    // see the final parent and pose.
    owner_->world().OnParentChanged(*owner_);
}

}  // namespace engine
