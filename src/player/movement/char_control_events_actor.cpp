/*
 * Filters contact reports, dropping those from another controller or arriving while none is
 * assigned.
 */
#include "player/movement/char_control_events_actor.h"

void CharControlEvents_Actor::SetCharacterController(engine::CharacterController* controller) {
    _characterController = controller;
}

void CharControlEvents_Actor::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    engine::CharacterController* controller = _characterController.Get();
    if (controller == nullptr || hit.controller != controller) return;
    // A contact level with the centre keeps the previous normal.
    if (hit.point.y < controller->worldCenter().y) _hitNormal = hit.normal;
}
