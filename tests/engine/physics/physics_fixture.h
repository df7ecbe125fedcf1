/*
 * Supplies the 3D physics tests with short calls that create an object with a collider, and with a
 * component that turns the messages it hears into strings. A test builds its scene, adds a
 * ContactRecorder to the objects it cares about, steps frames and then reads the log. The helpers
 * return plain pointers to components of the scene, which stop being valid once the object is
 * destroyed.
 */
#pragma once

// A runtime with helpers to build small physics scenes, and a recorder of physics messages.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace physics_test {

using engine::Vector3;

// Writes each physics message its object hears as "Kind:other object's name".
class ContactRecorder : public engine::Component {
public:
    // In order of arrival. Nothing here clears it, so a test sees the whole history since the
    // recorder was added.
    std::vector<std::string> events;
    engine::Collision enterCollision;  // of the last CollisionEnter; read the values only, not the pointers
    engine::Collision lastCollision;   // of the last collision message

    // Counts exact matches only, so both the kind and the name have to be given, as in
    // "TriggerStay:Ball".
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    void OnTriggerEnter(engine::Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider& other) override { Add("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Add("CollisionEnter", c);
        // Kept apart because lastCollision is overwritten by the stays that follow, and the
        // enter's values, such as the impact speed, would be lost.
        enterCollision = c;
    }
    void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", c); }

private:
    void Add(const char* kind, engine::Collider& other) {
        events.push_back(std::string(kind) + ":" + other.gameObject().name());
    }
    void Add(const char* kind, const engine::Collision& c) {
        // A collision without a collider is logged as "?" so that the message still leaves a trace
        // in the log.
        events.push_back(std::string(kind) + ":" + (c.collider ? c.collider->gameObject().name() : "?"));
        lastCollision = c;
    }
};

// Gives each test a runtime and the scene helpers. A layer left out is 0 and a collider is solid
// unless made a trigger; none of the helpers adds a Rigidbody, so a body has to be added by the
// test.
class PhysicsTest : public veyran::testing::RuntimeTest {
protected:
    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

    engine::GameObject* Object(const std::string& name, const Vector3& position, int layer = 0) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        return object;
    }

    // The size is the full edge length, unlike the half extents that the box queries take: a size
    // of 2 at the origin spans -1 to 1.
    engine::BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size,
                             int layer = 0, bool trigger = false) {
        auto* box = Object(name, position, layer)->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }

    engine::SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius,
                                   int layer = 0, bool trigger = false) {
        auto* sphere = Object(name, position, layer)->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        return sphere;
    }

    // A 40 m square slab on "Ground" whose top is at `top`.
    engine::BoxCollider* Ground(float top = 0) {
        // The slab is 1 m thick, so its centre lies half a metre below the top: with top = 0 it
        // spans y = -1 to 0.
        return Box("Ground", Vector3(0, top - 0.5f, 0), Vector3(40, 1, 40), Layer("Ground"));
    }
};

}  // namespace physics_test
