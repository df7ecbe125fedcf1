/*
 * Flies the actor onto a marked spot with a routine that sets his position frame by frame. A press
 * in UpdateBehaviour starts it while a spot is hovered and he is off the ground. On arrival the
 * routine triggers the spot, drops its own state and makes him jump, whereas StopGroundSlam cuts
 * the flight short without either effect.
 */
#include "forms/abilities/actor_ground_slam.h"

#include "engine/physics/rigidbody.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"

bool Actor_GroundSlam::slamming() const {
    return engine::Routines::IsRunning(_currentSlamRoutine);
}

bool Actor_GroundSlam::CanGroundSlam() const {
    const Actor_Movement* mover = _movement.Get();
    return !mover || !mover->IsGrounded();
}

void Actor_GroundSlam::StartGroundSlam() {
    StopGroundSlam();
    // Must follow StopGroundSlam, which clears the current spot. Keeping a separate reference lets
    // the hovered spot change in mid-flight without changing the target.
    _currentSlammable = _hoverSlammable;
    if (!_currentSlammable) return;
    _currentSlamRoutine = StartRoutine(SlamRoutine());
}

void Actor_GroundSlam::StopGroundSlam() {
    if (engine::Routines::IsRunning(_currentSlamRoutine)) StopRoutine(_currentSlamRoutine);
    _currentSlamRoutine = {};
    EndSlam();
}

// Shared by the stop and the normal finish. It leaves the routine alone because the routine itself
// calls it.
void Actor_GroundSlam::EndSlam() {
    _slamMovementLateral.reset();
    _currentSlammable = nullptr;
}

// Moves the transform and the physics body together so that the two do not disagree about where he
// is.
void Actor_GroundSlam::PlaceActor(const engine::Vector3& position) {
    Actor* owner = actor();
    if (!owner) return;
    owner->transform().SetPosition(position);
    if (const Actor_Movement* mover = _movement.Get())
        if (const CustomCharacterController* controller = mover->customCharacterController())
            if (engine::Rigidbody* body = controller->rigidbody()) body->MovePosition(position);
}

engine::Routine Actor_GroundSlam::SlamRoutine() {
    if (Actor_Movement* mover = _movement.Get()) {
        // The override carries zero velocity, as the flight's motion comes from PlaceActor.
        _slamMovementLateral = std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                                MovementPriorityLevel::GroundSlam,
                                                                MovementSource::MotionType::Override, kTag);
        mover->movementGroup().AddMovementSource(_slamMovementLateral.get());
    }
    const Actor* owner = actor();
    _startPosition = owner ? owner->transform().position() : transform().position();
    // Read once, so a spot that moves during the flight is not followed.
    _targetPosition = _currentSlammable ? _currentSlammable->transform().position() : _startPosition;
    _distance = glm::distance(_startPosition, _targetPosition);
    _timer = 0;

    // The timer runs from 0 to 1 at 15 m/s over the distance: 6 m adds 2.5 per second and takes
    // 0.4 s. The curve changes the pace along the way, not the total time.
    while (_timer < 1) {
        // Already on the spot there is no way to fly; dividing by it would give no timer at all.
        _timer = _distance > engine::math::kEpsilon
                     ? _timer + kSlamSpeed * engine::Time::deltaTime() / _distance
                     : 1;
        PlaceActor(_startPosition + _slamCurve.Evaluate(_timer) * (_targetPosition - _startPosition));
        co_await engine::NextFrame{};
    }

    // The spot may have gone during the flight, so it is looked up again, and before EndSlam
    // clears the reference.
    if (GroundSlammable* spot = _currentSlammable.Get()) spot->Slam();
    EndSlam();
    _currentSlamRoutine = {};
    if (Actor_Movement* mover = _movement.Get()) {
        // Clears the fall speed first, so the bounce does not start against a leftover fall.
        if (CustomCharacterController* controller = mover->customCharacterController())
            controller->SetFallSpeed(0);
        mover->Jump(kBounceJump);
    }
}

void Actor_GroundSlam::UpdateBehaviour() {
    if (!_hoverSlammable) return;
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character && character->alienAbility2.onDown() && CanGroundSlam()) StartGroundSlam();
}

void Actor_GroundSlam::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
}

void Actor_GroundSlam::TerminateBehaviour() {
    StopGroundSlam();
}
