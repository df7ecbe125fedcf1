#pragma once

// The characters of the fight benches, bare of everything but what a fight needs of a body: a
// capsule on the platform's controller, the actor, the simple mover with its controller events and
// the health. A caller opens the creation batch, adds its own behaviours and lists them.
#include <string>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/math.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/movement/actor_movement_simple.h"
#include "player/movement/char_control_events_actor.h"
#include "story/conversations/actor_conversation.h"

namespace veyran::bench {

struct SimpleBody {
    engine::GameObject* object = nullptr;
    Actor* actor = nullptr;
    Actor_MovementSimple* mover = nullptr;
    Actor_HealthAndDeath* health = nullptr;
};

// A body 0.4 m in radius with its capsule's centre at `centre`, `halfHeight` above its feet.
inline SimpleBody AddSimpleBody(const std::string& name, const engine::Vector3& centre, float halfHeight,
                                float health) {
    SimpleBody body;
    body.object = engine::GameObject::Create(name);
    body.object->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    body.object->transform().SetPosition(centre);
    auto* controller = body.object->AddComponent<engine::CharacterController>();
    controller->SetRadius(0.4f);
    controller->SetHeight(2 * halfHeight);
    body.actor = body.object->AddComponent<Actor>();
    body.mover = body.object->AddComponent<Actor_MovementSimple>();
    body.mover->SetCharacterController(controller);
    auto* events = body.object->AddComponent<CharControlEvents_Actor>();
    events->SetCharacterController(controller);
    body.mover->SetCharacterControllerEvents(events);
    body.health = body.object->AddComponent<Actor_HealthAndDeath>();
    body.health->SetMaxHealth(health);
    return body;
}

// A player on such a body, with the conversation behaviour the enemies' brains ask after.
inline engine::GameObject* AddSimplePlayer(const std::string& name, const engine::Vector3& centre,
                                           float halfHeight, float health) {
    const SimpleBody body = AddSimpleBody(name, centre, halfHeight, health);
    body.actor->SetActorBehaviours({body.object->AddComponent<Actor_Player>(), body.mover, body.health,
                                    body.object->AddComponent<Actor_Conversation>()});
    return body.object;
}

}  // namespace veyran::bench
