/*
 * Replaces the stick's velocity and yaw with the camera rotator's heading while super speed is in
 * any state but None. The base update still runs first, so jump and dodge keep working; it reaches
 * this class's YawRotation through the virtual call, and the velocity it computed is then
 * overwritten.
 */
#include "player/movement/actor_player_movement_control_old_zipwing.h"

#include "forms/abilities/actor_super_speed.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement_old.h"

using engine::Vector3;

void Actor_PlayerMovementControlOld_Zipwing::AssignActorReferences(Actor* newActor) {
    Actor_PlayerMovementControlOld::AssignActorReferences(newActor);
    _superSpeed = GetBehaviour<Actor_SuperSpeed>();
}

bool Actor_PlayerMovementControlOld_Zipwing::SuperSpeedRunning() const {
    const Actor_SuperSpeed* superSpeed = _superSpeed.Get();
    return superSpeed && superSpeed->superSpeedState() != Actor_SuperSpeed::SuperSpeedState::None;
}

void Actor_PlayerMovementControlOld_Zipwing::UpdateBehaviour() {
    Actor_PlayerMovementControlOld::UpdateBehaviour();
    MovementSource* movement = userInputMovement();
    if (!SuperSpeedRunning() || movement == nullptr) return;
    const engine::Transform* rotator = cameraYawRotator();
    // Without a rotator the run has no direction, so the velocity becomes zero and YawRotation
    // requests 0 degrees.
    const Vector3 forward = rotator ? rotator->forward() : Vector3(0, 0, 0);
    movement->SetMovement(OnGround(forward * _superSpeedAmount));
}

void Actor_PlayerMovementControlOld_Zipwing::YawRotation() {
    if (!SuperSpeedRunning()) {
        Actor_PlayerMovementControlOld::YawRotation();
        return;
    }
    RotationSource* rotation = userInputRotation();
    if (rotation == nullptr) return;
    const engine::Transform* rotator = cameraYawRotator();
    rotation->SetRotation(rotator ? engine::math::YawOf(rotator->forward()) : 0.0f);
}
