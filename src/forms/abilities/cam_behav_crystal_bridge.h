#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/camera/camera_behaviour.h"

class Actor_CrystalBridge;
class Actor_Input;
class Actor_Movement;
class Actor_Transformation;

// A chase camera for the crystal bridge on the older camera rig: it follows the glider from behind
// and pitches down the faster he sinks. It takes effect only where it is authored into the rig's
// stack; nothing adds it there by itself.
class CamBehav_CrystalBridge : public CameraBehaviour {
public:
    static constexpr float kAngleSmoothing = 0.0666f;  // seconds
    static constexpr float kPivotSmoothing = 0.1f;     // seconds
    static constexpr float kYawFollow = 10;            // per second, of the rig's yaw toward the target
    static constexpr float kFieldOfView = 60;          // degrees

    CameraPriority GetCameraPriority() const override { return CameraPriority::Ability; }
    void Initialize(Actor* parentActor) override;  // the base, then the actor's behaviours
    void OnGainPriority(CameraBehaviour* previousBehaviour) override;  // starts from the rig's pose
    void FixedUpdateBehaviour() override;                              // follows and sets the state

    const engine::Vector3& targetRotation() const { return _targetRotation; }    // pitch, yaw, roll
    const engine::Vector3& currentRotation() const { return _currentRotation; }  // degrees

private:
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_CrystalBridge> _bridge;
    engine::Vector3 _targetRotation{0, 0, 0};
    engine::Vector3 _currentRotation{0, 0, 0};
    engine::Vector3 _pivotPosition{0, 0, 0};
    engine::Vector3 _pivotVelocity{0, 0, 0};
    float _yawVelocity = 0;
    float _pitchVelocity = 0;
};
