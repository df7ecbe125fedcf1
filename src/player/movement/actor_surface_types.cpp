/*
 * Looks up the tag of the collider under the character in a table and announces the surface when
 * it differs from the last one. The path runs from the cached mover through its controller to the
 * collider, and a missing link ends the frame's check.
 */
#include "player/movement/actor_surface_types.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"

void Actor_SurfaceTypes::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _surfaceTypeDictionary = {{"Earth", SurfaceType::Earth},
                              {"Pavement", SurfaceType::Pavement},
                              {"Wood", SurfaceType::Wood},
                              {"Snow", SurfaceType::Snow},
                              {"Water", SurfaceType::Water}};
    _currentSurfaceType = SurfaceType::Earth;
    // Raised even though nothing was stepped on, so listeners already subscribed receive the
    // starting surface.
    _surfaceUpdatedEvent.Invoke(_currentSurfaceType);
}

void Actor_SurfaceTypes::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
}

void Actor_SurfaceTypes::UpdateBehaviour() {
    const Actor_Movement* movement = _movement.Get();
    if (!movement || !movement->IsGrounded()) return;
    const CustomCharacterController* controller = movement->customCharacterController();
    const engine::Collider* ground = controller ? controller->groundedObject() : nullptr;
    if (!ground) return;
    const auto found = _surfaceTypeDictionary.find(ground->gameObject().tag());
    // Uses find because operator[] would add unknown tags to the table as Earth.
    if (found == _surfaceTypeDictionary.end() || found->second == _currentSurfaceType) return;
    // Stored before the event, so a listener that queries currentSurfaceType() sees the new
    // surface.
    _currentSurfaceType = found->second;
    _surfaceUpdatedEvent.Invoke(_currentSurfaceType);
}
