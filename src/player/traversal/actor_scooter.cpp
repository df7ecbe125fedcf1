#include "player/traversal/actor_scooter.h"

#include "player/movement/actor_movement.h"

void Actor_Scooter::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
}

void Actor_Scooter::EnableScooter() {
    if (!_scooterEnabled) {
        _scooterEnabled = true;
        _enableScooterEvent.Invoke();
    }
    Actor_Movement* mover = _movement.Get();
    if (!mover) return;
    _movementSource.reset();
    _rotationSource.reset();
    _downhillBoost = 0;
    _currentSpeed = glm::length(mover->movementGroup().GetFinalMovement());
    _movementSource =
        std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Scooter,
                                         MovementSource::MotionType::Override, "Scooter");
    _rotationSource =
        std::make_unique<RotationSource>(mover->yawRotationGroup().GetFinalRotation(),
                                         RotationPriorityLevel::Scooter, "Scooter", kYawSmoothing);
    mover->movementGroup().AddMovementSource(_movementSource.get());
    mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
}

void Actor_Scooter::DisableScooter() {
    _scooterEnabled = false;
    _movementSource.reset();  // a request leaves every group when it is deleted
    _rotationSource.reset();
    _currentSpeed = 0;
}

void Actor_Scooter::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    DisableScooter();
}
