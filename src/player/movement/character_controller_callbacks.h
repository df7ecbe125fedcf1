#pragma once

#include "engine/physics/character_controller.h"
#include "engine/scene/component.h"

// A component that takes the platform controller's contacts and does nothing with them. Templates
// carry it where a contact receiver is expected on the body.
class CharacterControllerCallbacks : public engine::Component, public engine::ControllerColliderHitReceiver {
public:
    void OnControllerColliderHit(const engine::ControllerColliderHit&) override {}
};
