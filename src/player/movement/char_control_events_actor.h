#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/component.h"

// Remembers the ground normal that the platform's capsule controller on this object last reported,
// for the simple mover's slope test. Only contacts below the capsule's centre count: a wall or a
// ceiling touched while moving says nothing about the ground.
class CharControlEvents_Actor : public engine::Component, public engine::ControllerColliderHitReceiver {
public:
    void SetCharacterController(engine::CharacterController* controller);  // authoring
    engine::CharacterController* characterController() const { return _characterController.Get(); }
    engine::Vector3 hitNormal() const { return _hitNormal; }  // unit; (0, 0, 0) until the first contact

    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    engine::Ref<engine::CharacterController> _characterController;  // authored
    engine::Vector3 _hitNormal{0, 0, 0};
};
