#pragma once

#include <array>
#include <span>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

namespace engine {

// One point of contact, seen from the collider that receives the message.
struct ContactPoint {
    Vector3 point{0, 0, 0};   // world space, midway between the two surfaces
    Vector3 normal{0, 0, 0};  // unit, from the other collider toward this one
    float separation = 0;     // metres; negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive: the other party and the contact, seen from the receiver.
// Pointers are valid during the call only. An exit carries no contact points.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other collider's body, if any
    Vector3 relativeVelocity{0, 0, 0};  // metres per second: the other's velocity minus the receiver's
    Vector3 impulse{0, 0, 0};           // newton-seconds the solver applied this step, toward the receiver
    std::array<ContactPoint, kMaxContacts> contactPoints{};
    int contactCount = 0;

    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
    std::span<const ContactPoint> contacts() const {
        return {contactPoints.data(), static_cast<size_t>(contactCount)};
    }
    const ContactPoint& GetContact(int index) const { return contactPoints[static_cast<size_t>(index)]; }
};

}  // namespace engine
