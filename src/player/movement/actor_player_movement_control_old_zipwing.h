#pragma once

#include "engine/core/object.h"
#include "player/movement/actor_player_movement_control_old.h"

class Actor_SuperSpeed;

// The speed form's stick control on the older mover: while super speed runs, the character runs
// along the camera's yaw rotator at the super-speed amount and faces that way; otherwise it is the
// plain stick control.
class Actor_PlayerMovementControlOld_Zipwing : public Actor_PlayerMovementControlOld {
public:
    void SetSuperSpeedAmount(float speed) { _superSpeedAmount = speed; }  // m/s
    float superSpeedAmount() const { return _superSpeedAmount; }

    void AssignActorReferences(Actor* newActor) override;  // also the super speed
    void UpdateBehaviour() override;                       // the base step, then the run along the camera

protected:
    void YawRotation() override;

private:
    bool SuperSpeedRunning() const;

    float _superSpeedAmount = 0;  // m/s
    engine::Ref<Actor_SuperSpeed> _superSpeed;
};
