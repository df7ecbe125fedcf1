#pragma once

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/camera/cam_behav_static.h"

class Actor_Input;
class Actor_Movement;
class Actor_Transformation;

// The player orbit camera of the older rig, driven through the Static blend: it turns its marker
// chain with the camera stick and the mouse, drifts behind the moving character when left alone,
// follows the character with its pivot marker, and splits a look upward between the pitch marker
// and the holder along its pitch-height curve, so that the orbit sinks less and the camera itself
// tilts up. While the speed form runs at super speed it widens and pulls in.
//
// Angles are degrees, positive pitch looking down; timers are seconds, capped at 100.
class CamBehav_PlayerNew : public CamBehav_Static {
public:
    static constexpr float kRecenterPitch = 11;
    static constexpr float kPitchLimit = 80;
    static constexpr float kAngleSmoothTime = 0.0666f;  // seconds
    static constexpr float kPivotSmoothTime = 0.1f;     // seconds
    static constexpr float kPostRecenterDelay = 0.5f;   // seconds in which the stick does not turn it
    static constexpr float kTimerCap = 100;
    static constexpr float kFullPitchHeight = -40;  // degrees of upward look where the curve reads 1

    // ---- Camera behaviour -------------------------------------------------------------------------
    void Initialize(Actor* parentActor) override;                      // also input, transformation, mover
    void Snap() override;                                              // onto the character, at its targets
    void OnGainPriority(CameraBehaviour* previousBehaviour) override;  // the blend, then onto the character
    void UpdateBehaviour() override;                                   // speed framing, input, drift
    void FixedUpdateBehaviour() override;                              // smoothing, markers, the blend

    // ---- Commands ---------------------------------------------------------------------------------
    // Turns to (pitch x, yaw y) degrees at once.
    void AlignToRotation(const engine::Vector3& rotation);
    // Faces along the character at pitch 11, at once unless `smooth`; the stick is ignored for 0.5 s.
    void ResetCameraRotation(bool smooth);

    // ---- Queries ----------------------------------------------------------------------------------
    bool CanMoveCamera() const;  // not in the 0.5 s after a recentre, nor while the selection wheel is open
    float targetYaw() const { return _targetYaw; }
    float targetPitch() const { return _targetPitch; }
    float currentYaw() const { return _currentYaw; }
    float currentPitch() const { return _currentPitch; }
    float timeSinceCameraMove() const { return _timeSinceCameraMove; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSensitivity(const engine::Vector2& degreesPerSecond) { _sensitivity = degreesPerSecond; }
    // From the upward look (0 level, 1 at 40 degrees up) to the share of it the holder takes.
    void SetPitchHeightCurve(const engine::AnimationCurve& curve) { _pitchHeightCurve = curve; }

private:
    void PutOnCharacter();  // pivot on the character, angles at their targets, nothing moving
    void UpdateSpeedFraming(float dt);
    void UpdateInput(float dt);
    void PoseMarkers();
    engine::Vector3 ActorPosition() const;

    // Settings.
    engine::Vector2 _sensitivity{
        120, 80};  // degrees per second at full stick (and per unit of mouse): x yaw, y pitch
    engine::AnimationCurve _pitchHeightCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    // Siblings; any may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_Movement> _movement;

    // State.
    engine::Vector3 _pivotPosition{0, 0, 0};
    engine::Vector3 _pivotVelocity{0, 0, 0};
    float _targetYaw = 0;
    float _targetPitch = 0;
    float _currentYaw = 0;
    float _currentPitch = 0;
    float _yawVelocity = 0;
    float _pitchVelocity = 0;
    float _postRecenterDelayTimer = kTimerCap;
    float _timeSinceCameraMove = kTimerCap;
};
