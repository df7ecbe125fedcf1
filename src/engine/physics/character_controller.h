#pragma once

#include <cstdint>

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

namespace engine {

class CharacterController;
class Rigidbody;

// Bits of what a Move touched, by where on the capsule: the lower cap, the upper cap or the side.
enum CollisionFlags : uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1 << 0,
    kCollidedAbove = 1 << 1,
    kCollidedBelow = 1 << 2,
};

// One contact of a Move. Pointers are valid during the call only.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;    // what the controller ran into
    Vector3 point{0, 0, 0};          // world space, where the controller's skin touched it
    Vector3 normal{0, 0, 0};         // unit, from the collider's surface toward the controller
    Vector3 moveDirection{0, 0, 0};  // unit direction the controller was moving in
    float moveLength = 0;            // metres it had moved that way when it touched

    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

// Implemented (beside Component) by components that want the Move contacts of the controller on
// their object. Each contact of a Move is delivered once Move has placed the controller, in the
// order the contacts happened.
class ControllerColliderHitReceiver {
public:
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;

protected:
    ~ControllerColliderHitReceiver() = default;
};

// The platform's capsule character controller: an upright capsule (the object's rotation does not
// turn it) moved only by Move, which sweeps it through the world and slides it along what it hits.
// It collides with the non-trigger colliders of the layers its object's layer collides with, except
// those on its own object and those it was told to ignore (Physics::IgnoreCollision). Other casts
// and overlaps find it as a capsule collider, and it sets off triggers.
//
// A Move is made in three passes: up (the displacement's rise, plus stepOffset when the last Move
// ended on the ground and this one goes sideways and not up), sideways with collide-and-slide, then
// down by the fall plus what the up pass rose. Surfaces steeper than slopeLimit are walls to the
// sideways pass, and the down pass slides down them; a step that lands on such a surface or on
// nothing is taken back and the Move made again without it. The capsule keeps skinWidth between
// itself and what it touches, so it stands skinWidth above the ground.
class CharacterController : public Collider {
public:
    // Motion.
    uint8_t Move(const Vector3& displacement);  // CollisionFlags bits; nothing happens when not in the world
    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }  // the last Move touched below
    uint8_t collisionFlags() const { return flags_; }                   // of the last Move
    Vector3 velocity() const { return velocity_; }  // metres per second: the last Move over the frame delta

    // Shape and rules (metres, degrees). A change applies at once.
    float radius() const { return radius_; }
    void SetRadius(float radius);  // positive
    float height() const { return height_; }
    void SetHeight(float height);  // whole length; below twice the radius the capsule is a sphere
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);  // 0..180
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float metres);  // 0 or more
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float metres);  // positive
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float metres);  // 0 or more; shorter moves are not made

private:
    void BuildShape(const Vector3& scale, physics_detail::ColliderBullet& into) override;
    bool ShapeContains(const Vector3& local, const Vector3& scale) const override;
    Vector3 ShapeClosestPoint(const Vector3& local, const Vector3& scale) const override;
    bool FollowsRotation() const override { return false; }
    bool CanShapeBody() const override { return false; }
    bool IsController() const override { return true; }
    void Scaled(const Vector3& scale, float& radius, float& halfSegment) const;
    bool Valid(float value, float min, const char* what);

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    uint8_t flags_ = kCollidedNone;
    Vector3 velocity_{0, 0, 0};
};

}  // namespace engine
