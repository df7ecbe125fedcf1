#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/camera/camera_behaviour.h"

class Actor_Input;
class Actor_Movement;
class Actor_Transformation;

// The older player orbit camera of the older rig, which writes the whole camera state itself each
// step instead of going through a marker chain: a pivot trailing the character, a yaw stage 1.5 m
// up, a pitch stage 0.5 m above that, the camera 5 m behind, a 60 degree field of view and the
// obstacle pull-in on. Taking over, it carries on from where the rig's camera looks.
//
// Angles are degrees, positive pitch looking down; timers are seconds.
class CamBehav_Player : public CameraBehaviour {
public:
    static constexpr float kRecenterPitch = 11;
    static constexpr float kPitchLimit = 85;
    static constexpr float kAngleSmoothTime = 0.0666f;  // seconds
    static constexpr float kPivotSmoothTime = 0.1f;
    static constexpr float kFovSmoothTime = 0.1f;
    static constexpr float kStageRate = 8;  // per second, stages easing to their places
    static constexpr float kFov = 60;
    static constexpr float kPostRecenterDelay = 0.333f;  // seconds in which the stick does not turn it
    static constexpr float kDelayCap = 10;
    static constexpr float kTimerCap = 100;

    // ---- Camera behaviour -------------------------------------------------------------------------
    void Initialize(Actor* parentActor) override;                      // also input, mover, transformation
    void Snap() override;                                              // behind the character at rest
    void OnGainPriority(CameraBehaviour* previousBehaviour) override;  // carries on from the rig's camera
    void FixedUpdateBehaviour() override;  // input, smoothing, the state to the rig
    // The step's input and drift into the target rotation.
    virtual void GatherTargetRotations();

    // ---- Queries ----------------------------------------------------------------------------------
    bool CanUpdateCamera()
        const;  // not in the 0.333 s after a recentre, nor while the selection wheel is open
    const engine::Vector3& targetRotation() const { return _targetRotation; }    // pitch, yaw, roll
    const engine::Vector3& currentRotation() const { return _currentRotation; }  // pitch, yaw, roll
    float currentFov() const { return _currentFov; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCameraSensitivity(const engine::Vector2& degreesPerSecond) {
        _cameraSensitivity = degreesPerSecond;
    }

private:
    engine::Vector3 ActorPosition() const;
    float ActorHeading() const;

    // Settings.
    engine::Vector2 _cameraSensitivity{120, 80};  // degrees per second at full stick: x yaw, y pitch

    // Siblings; any may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Transformation> _transformation;

    // State.
    engine::Vector3 _targetRotation{0, 0, 0};
    engine::Vector3 _currentRotation{0, 0, 0};
    engine::Vector3 _pivotPosition{0, 0, 0};
    engine::Vector3 _pivotVelocity{0, 0, 0};
    float _currentFov = kFov;
    float _targetFov = kFov;
    float _fovVelocity = 0;
    float _yawVelocity = 0;
    float _pitchVelocity = 0;
    float _timeSinceCameraMove = kTimerCap;
    float _postRecenterDelayTimer = kDelayCap;
    engine::Vector3 _yawPosition{0, 1.5f, 0};  // local stage positions, easing to these rest places
    engine::Vector3 _pitchPosition{0, 0.5f, 0};
    engine::Vector3 _rollPosition{0, 0, -5};
    engine::Vector3 _holderPosition{0, 0, 0};
};
