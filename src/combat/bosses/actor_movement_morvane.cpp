/*
 * Turns the summed movement velocity into one controller step, while the fall is cleared every
 * time, even when he may not move. The speed type is set before the controller is checked, so it
 * follows the intended velocity and not the distance really covered.
 */
#include "combat/bosses/actor_movement_morvane.h"

#include <glm/glm.hpp>

#include "combat/bosses/actor_enemy_ai_morvane.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"

void Actor_Movement_Morvane::AssignActorReferences(Actor* newActor) {
    Actor_MovementSimple::AssignActorReferences(newActor);
    _enemyAI = GetBehaviour<Actor_EnemyAI_Morvane>();
}

void Actor_Movement_Morvane::ApplyFinalMovement() {
    const engine::Vector3 velocity = movementGroup().GetFinalMovement();
    ClearFall();
    if (!CanMove()) {
        SetMovementSpeedType(MovementSpeedType::Idle);
        return;
    }
    SetMovementSpeedType(glm::length(velocity) > kRunThreshold ? MovementSpeedType::Run
                                                               : MovementSpeedType::Idle);
    engine::CharacterController* controller = PlatformController();
    // Switched off while a teleport places him: nothing to move this step.
    if (controller != nullptr && controller->isActiveAndEnabled())
        controller->Move(velocity * engine::Time::fixedDeltaTime());
}
