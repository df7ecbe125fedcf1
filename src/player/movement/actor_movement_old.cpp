#include "player/movement/actor_movement_old.h"

#include "engine/physics/character_controller.h"
#include "engine/runtime/time.h"

void Actor_MovementOld::SetCharacterController(engine::CharacterController* controller) {
    _controller = controller;
}

bool Actor_MovementOld::IsGrounded() const {
    const engine::CharacterController* controller = _controller.Get();
    return controller != nullptr && controller->isGrounded();
}

void Actor_MovementOld::UpdateBehaviour() {
    const bool grounded = IsGrounded();
    if (grounded && !_wasGrounded)
        _timeSinceLand = 0;
    else
        _timeSinceLand += engine::Time::deltaTime();
    _wasGrounded = grounded;
}
