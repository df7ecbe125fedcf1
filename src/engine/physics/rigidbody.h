#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Collider;
class PhysicsWorld;
namespace physics_detail {
struct BodyBullet;
}

enum class ForceMode : uint8_t {
    Force,           // newtons, over the next fixed step
    Acceleration,    // metres per second squared, over the next fixed step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

// Axes a body may not move along or turn about. Combine with |.
enum RigidbodyConstraints : uint8_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A body moved by the simulation (dynamic) or by code (kinematic). Its shape is the non-trigger
// colliders on its own object; it is in the physics world while enabled on an active object.
//
// A dynamic body integrates velocity, gravity and forces at each fixed step and writes the result
// to its transform. A kinematic body follows its transform; MovePosition/MoveRotation move it at
// the next fixed step with a velocity (so it pushes dynamic bodies), while setting the transform
// teleports it. Setting the transform of a dynamic body teleports it too, keeping its velocity.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Settings.
    float mass() const { return mass_; }
    void SetMass(float kilograms);  // must be positive
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    float drag() const { return drag_; }  // velocity shrinks by e^(-drag * seconds)
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    uint8_t constraints() const { return constraints_; }
    void SetConstraints(uint8_t constraints);  // RigidbodyConstraints bits
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
    void SetFreezeRotation(bool freeze);

    // Motion.
    Vector3 velocity() const;  // metres per second; a kinematic body reports its last step's motion
    void SetVelocity(const Vector3& velocity);  // ignored by kinematic bodies
    Vector3 angularVelocity() const;            // degrees per second about each axis
    void SetAngularVelocity(const Vector3& degreesPerSecond);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    Vector3 position() const;  // pose in the physics world (the transform's, once stepped)
    Quaternion rotation() const;
    void MovePosition(const Vector3& position);  // reached at the next fixed step
    void MoveRotation(const Quaternion& rotation);

    bool isInWorld() const { return world_ != nullptr; }
    const std::vector<Collider*>& shapeColliders() const { return members_; }  // in compound order

private:
    friend class Collider;
    friend class ContactTracker;
    friend class PhysicsWorld;

    void OnEnable() override;
    void OnDisable() override;
    void ApplySettings();  // pushes the settings above into the Bullet body

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    uint8_t constraints_ = kFreezeNone;
    Vector3 velocity_{0, 0, 0};         // kept while out of the world
    Vector3 angularVelocity_{0, 0, 0};  // radians per second, kept while out of the world
    Vector3 stepVelocity_{0, 0, 0};     // at the start of the last step: what collisions are met with
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_{1, 0, 0, 0};

    // Membership, managed by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<physics_detail::BodyBullet> bullet_;  // its shape and Bullet body; never null
    std::vector<Collider*> members_;                      // colliders forming the compound, by child index
    Vector3 builtScale_{1, 1, 1};
    uint64_t syncedStamp_ = 0;
    int syncedLayer_ = 0;
    size_t slot_ = 0;
};

}  // namespace engine
