#pragma once

// Small physics worlds for the character controller and the mover: boxes on "Ground" for floors,
// steps, walls, slopes, ceilings and platforms, and one capsule character built as a template
// builds it (body, capsule, controller, actor and mover waking together).

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "support/runtime_fixture.h"

namespace movement_test {

using engine::Vector3;

struct Character {
    engine::GameObject* object = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    CustomCharacterController* controller = nullptr;
    Actor* actor = nullptr;
    Actor_Movement* mover = nullptr;

    Vector3 position() const { return object->transform().position(); }
};

class CharacterWorld : public veyran::testing::RuntimeTest {
protected:
    static constexpr float kRadius = 0.3f;
    static constexpr float kHeight = 1.8f;
    static constexpr float kGroundedStep = 0.35f;
    static constexpr float kInAirStep = 0.1f;
    static constexpr float kGravity = -20.0f;

    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

    // A box on "Ground"; `rotation` in Euler degrees.
    engine::BoxCollider* Box(const std::string& name, const Vector3& centre, const Vector3& size,
                             const Vector3& rotation = {0, 0, 0}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(Layer("Ground"));
        object->transform().SetPosition(centre);
        object->transform().SetEulerAngles(rotation);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // A 40 m square slab whose top is at `top`.
    engine::BoxCollider* Floor(float top = 0) { return Box("Floor", {0, top - 0.5f, 0}, {40, 1, 40}); }

    // A character standing at `feet`. `extra` adds sibling behaviours to the actor's list after the
    // mover. Without `withMover` only the controller (and its body) is built.
    Character MakeCharacter(
        const Vector3& feet,
        const std::function<void(engine::GameObject&, std::vector<ActorBehaviour*>&)>& extra = {},
        bool withMover = true) {
        Character c;
        c.object = engine::GameObject::Create("Hero");
        c.object->SetLayer(Layer("Actor"));
        c.object->transform().SetPosition(feet);
        engine::CreationBatch batch(world());
        c.body = c.object->AddComponent<engine::Rigidbody>();
        c.body->SetUseGravity(false);
        c.body->SetFreezeRotation(true);
        c.capsule = c.object->AddComponent<engine::CapsuleCollider>();
        c.capsule->SetRadius(kRadius);
        c.capsule->SetHeight(kHeight);
        c.capsule->SetCenter({0, kHeight / 2, 0});
        c.capsule->SetFriction(0);
        c.controller = c.object->AddComponent<CustomCharacterController>();
        c.controller->SetRigidbody(c.body);
        c.controller->SetCapsuleCollider(c.capsule);
        c.controller->SetGroundedStepHeight(kGroundedStep);
        c.controller->SetInAirStepHeight(kInAirStep);
        if (!withMover) {
            c.controller->SetGravity(kGravity);
            return c;
        }
        c.actor = c.object->AddComponent<Actor>();
        c.mover = c.object->AddComponent<Actor_Movement>();
        c.mover->SetCustomCharacterController(c.controller);
        c.mover->SetGravity(kGravity);
        std::vector<ActorBehaviour*> list{c.mover};
        if (extra) extra(*c.object, list);
        c.actor->SetActorBehaviours(list);
        return c;
    }

    // Steps fixed frames until `done` holds, at most `limit`; the number of frames stepped.
    int StepUntil(const std::function<bool()>& done, int limit = 500) {
        for (int frame = 1; frame <= limit; ++frame) {
            StepFrames(1);
            if (done()) return frame;
        }
        return -1;
    }
};

}  // namespace movement_test
