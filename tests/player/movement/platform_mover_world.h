#pragma once

// Characters on the platform's capsule controller, with the simple or the hover mover, over the
// boxes of CharacterWorld. The capsule is 2 m tall with its centre at the object's origin.

#include <functional>
#include <string>
#include <vector>

#include "character_world.h"
#include "engine/physics/character_controller.h"
#include "player/movement/actor_movement_hover.h"
#include "player/movement/actor_movement_simple.h"
#include "player/movement/char_control_events_actor.h"

namespace movement_test {

template <class Mover>
struct PlatformCharacter {
    engine::GameObject* object = nullptr;
    engine::CharacterController* controller = nullptr;
    CharControlEvents_Actor* events = nullptr;  // simple movers only
    Actor* actor = nullptr;
    Mover* mover = nullptr;

    Vector3 position() const { return object->transform().position(); }
};

class PlatformMoverWorld : public CharacterWorld {
protected:
    static constexpr float kHalfHeight = 1.0f;  // metres from the capsule's centre to its feet

    using Extra = std::function<void(engine::GameObject&, std::vector<ActorBehaviour*>&)>;

    // A character whose capsule centre starts at `centre`. `extra` adds behaviours after the mover.
    // With `withMover` false the controller is built but no mover is assigned one.
    template <class Mover>
    PlatformCharacter<Mover> MakePlatformCharacter(const std::string& name, const Vector3& centre,
                                                   const Extra& extra = {}, bool withController = true) {
        PlatformCharacter<Mover> c;
        engine::CreationBatch batch(world());
        engine::GameObject* object = c.object = engine::GameObject::Create(name);
        object->SetLayer(Layer("Actor"));
        object->transform().SetPosition(centre);
        c.controller = object->AddComponent<engine::CharacterController>();
        c.controller->SetRadius(0.4f);
        c.controller->SetHeight(2 * kHalfHeight);
        c.actor = object->AddComponent<Actor>();
        c.mover = object->AddComponent<Mover>();
        if (withController) c.mover->SetCharacterController(c.controller);
        if constexpr (std::is_same_v<Mover, Actor_MovementSimple>) {
            c.events = object->AddComponent<CharControlEvents_Actor>();
            c.events->SetCharacterController(c.controller);
            c.mover->SetCharacterControllerEvents(c.events);
        }
        std::vector<ActorBehaviour*> behaviours{c.mover};
        if (extra) extra(*object, behaviours);
        c.actor->SetActorBehaviours(behaviours);
        return c;
    }
};

}  // namespace movement_test
