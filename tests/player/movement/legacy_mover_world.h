#pragma once

// Characters on the older mover: the platform's capsule controller (radius 0.4, 2 m tall, origin at
// the feet) with Actor_MovementOld, over the boxes of CharacterWorld.

#include <functional>
#include <string>
#include <vector>

#include "character_world.h"
#include "engine/physics/character_controller.h"
#include "player/movement/actor_movement_old.h"

namespace movement_test {

struct LegacyCharacter {
    engine::GameObject* object = nullptr;
    engine::CharacterController* controller = nullptr;
    Actor* actor = nullptr;
    Actor_MovementOld* mover = nullptr;

    Vector3 feet() const { return object->transform().position(); }
};

class LegacyMoverWorld : public CharacterWorld {
protected:
    static constexpr float kLegacyRadius = 0.4f;
    static constexpr float kLegacyHeight = 2;
    static constexpr float kLegacyGravity = 20;  // m/s^2
    static constexpr float kSlideAngle = 40;     // degrees

    using Extra = std::function<void(engine::GameObject&, std::vector<ActorBehaviour*>&)>;

    // Feet at `feet`. `extra` adds behaviours after the mover. Without `withController` the mover
    // is given none.
    LegacyCharacter MakeLegacy(const Vector3& feet, const Extra& extra = {}, bool withController = true) {
        LegacyCharacter c;
        engine::CreationBatch batch(world());
        engine::GameObject* object = c.object = engine::GameObject::Create("Legacy");
        object->SetLayer(Layer("Actor"));
        object->transform().SetPosition(feet);
        c.controller = object->AddComponent<engine::CharacterController>();
        c.controller->SetRadius(kLegacyRadius);
        c.controller->SetHeight(kLegacyHeight);
        c.controller->SetCenter({0, kLegacyHeight / 2, 0});
        c.actor = object->AddComponent<Actor>();
        c.mover = object->AddComponent<Actor_MovementOld>();
        c.mover->SetGravity(kLegacyGravity);
        c.mover->SetSlideAngle(kSlideAngle);
        if (withController) c.mover->SetCharacterController(c.controller);
        std::vector<ActorBehaviour*> behaviours{c.mover};
        if (extra) extra(*object, behaviours);
        c.actor->SetActorBehaviours(behaviours);
        return c;
    }
};

}  // namespace movement_test
