#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source_group.h"
#include "player/movement/rotation_source_group.h"

namespace engine {
class CharacterController;
}

// The older mover, as the enemies' movement control sees it: its lateral movement and yaw groups,
// the time since it last landed, the grounded flag of its controller and its speed class. Turning
// the groups into motion of the body is not built yet; the groups only collect requests.
class Actor_MovementOld : public ActorBehaviour {
public:
    enum class MovementSpeedType : int32_t { Idle = 0, Walk = 1, Run = 2, Sprint = 3 };

    void UpdateBehaviour() override;  // keeps timeSinceLand

    void SetCharacterController(engine::CharacterController* controller);
    bool IsGrounded() const;  // the controller's grounded flag; false without one
    float timeSinceLand() const { return _timeSinceLand; }  // game seconds since the last landing
    MovementSourceGroup& lateralMovementGroup() { return _lateralMovementGroup; }
    RotationSourceGroup& yawRotationGroup() { return _yawRotationGroup; }
    void SetMovementSpeedType(MovementSpeedType type) { movementSpeedType = type; }

    MovementSpeedType movementSpeedType = MovementSpeedType::Idle;

private:
    engine::Ref<engine::CharacterController> _controller;
    MovementSourceGroup _lateralMovementGroup;
    RotationSourceGroup _yawRotationGroup;
    float _timeSinceLand = 0;
    bool _wasGrounded = false;
};
