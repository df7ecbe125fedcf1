#pragma once

#include <memory>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_behaviour.h"
#include "player/camera/camera_source.h"

class Actor_Attack;
class Actor_Camera2;
class Actor_Input;
class Actor_Movement;
class Actor_Player;
class Actor_Teleport;
class Actor_Transformation;

// The free-roam third-person camera of a local player. It orbits a pivot that follows the
// character, turns with the camera stick and the mouse, drifts behind the character when the player
// leaves the camera alone, and pulls back while enemies are after the player. It never moves the
// game camera itself: it poses its own chain (yaw rotator -> pitch rotator -> camera holder) and
// copies the holder's world pose into its permanent "FreeRoam" request on the player's rig. While a
// higher request holds the camera, its target yaw follows the rig's heading, so free roam resumes
// from where the camera looks.
//
// Angles are degrees; positive pitch looks down. Looking down swings the whole orbit down; looking
// up tilts the orbit by only 15% of the angle and turns the camera itself up by a further 50%, so it
// does not sink into the ground.
class Actor_PlayerCamera : public ActorBehaviour {
public:
    static constexpr float kDistance = 5;            // metres, the orbit at rest
    static constexpr float kAggroDistance = 7.25f;   // metres, while an enemy is after the player
    static constexpr float kDistanceSmoothTime = 1;  // real seconds
    static constexpr float kPivotSmoothTime = 0.0666f;
    static constexpr float kAngleSmoothTime = 0.05f;
    static constexpr float kRecenterPitch = 11;
    static constexpr float kPitchLimit = 85;
    static constexpr float kFov = 60;
    static constexpr float kHitPunchIn = 2.5f;  // degrees of field of view taken when a hit lands
    static constexpr float kHitPunchInSeconds = 0.175f;
    static constexpr float kTimerCap = 100;  // seconds

    // ---- Commands ---------------------------------------------------------------------------------
    // Faces the camera along the character (its transform's heading) at pitch 11 and keeps stick
    // motion from counting as "camera moved" for the next 0.5 s, so the drift stays on.
    void RecenterCamera();
    void Pause() { _paused = true; }  // the fixed step holds the whole chain still
    void Unpause() { _paused = false; }

    // ---- Queries ----------------------------------------------------------------------------------
    CameraSource* cameraSource() const { return _cameraSource.get(); }         // none before initialisation
    const engine::Vector2& targetRotation() const { return _targetRotation; }  // x pitch, y yaw
    float currentYaw() const { return _currentYaw; }
    float currentYawRotatorPitch() const { return _currentYawRotatorPitch; }
    float currentCameraHolderPitch() const { return _currentCameraHolderPitch; }
    float currentDistance() const { return _currentDistance; }          // metres
    float timeSinceMoveCamera() const { return _timeSinceMoveCamera; }  // game seconds, capped
    float timeSinceRecenter() const { return _timeSinceRecenter; }      // game seconds, capped
    float heightOffset() const { return _heightOffset; }                // metres
    bool paused() const { return _paused; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // siblings; the teleport-end listener
    void InitializeBehaviour(Actor* newActor) override;    // detaches the chain, makes the request
    void UpdateBehaviour() override;                       // distance, drift, player turn, fov
    void FixedUpdateBehaviour() override;                  // pivot follow, smoothed angles, pose
    void TerminateBehaviour() override;                    // ends the request, destroys the chain

    // ---- Authoring (the player template sets these before the actor wakes) ------------------------
    // The pitch rotator is a child of the yaw rotator and the holder a child of the pitch rotator;
    // the yaw rotator's local height above the actor is the pivot height.
    void SetTransformChain(engine::GameObject* yawRotator, engine::GameObject* pitchRotator,
                           engine::GameObject* cameraHolder);
    void SetSensitivity(const engine::Vector2& degreesPerSecond) { _sensitivity = degreesPerSecond; }
    void SetYawAutoCorrect(float degrees) { _yawAutoCorrect = degrees; }

private:
    void OnDestroy() override { TerminateBehaviour(); }  // destroyed on its own, without the actor's call
    void TeleportReceived();

    void UpdateDistance();
    void UpdateAutoRotation(float dt);
    void UpdatePlayerRotation(float dt);
    void FollowOtherRequests();
    void UpdateFov();
    void ApplyRotation(float dt);
    void CopyHolderPose();
    bool ChainReady() const;  // all three links exist
    engine::Vector3 PivotTarget() const;

    // Settings.
    engine::Ref<engine::GameObject> _yawRotator;    // the orbit pivot; moves in world space once detached
    engine::Ref<engine::GameObject> _pitchRotator;  // child of the yaw rotator, turned about its local x
    engine::Ref<engine::GameObject> _cameraHolder;  // child of the pitch rotator, at (0, 0, -distance)
    engine::Vector2 _sensitivity{
        120, 80};                // degrees per second at full stick (and per unit of mouse): x yaw, y pitch
    float _yawAutoCorrect = 15;  // degrees of drift per second per m/s of sideways movement
    float _heightOffset = 0;     // metres of pivot above the actor's origin, read at initialisation

    // Siblings; any may be none.
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_Attack> _attack;
    engine::Ref<Actor_Player> _player;

    // State (degrees, seconds, metres).
    std::shared_ptr<CameraSource>
        _cameraSource;                      // the "FreeRoam" request; held from initialisation to termination
    engine::Vector2 _targetRotation{0, 0};  // x: target pitch, y: target yaw (unwrapped)
    float _currentYaw = 0;
    float _currentYawRotatorPitch = 0;
    float _currentCameraHolderPitch = 0;
    float _yawVelocity = 0;  // degrees per second, for each smoothed angle
    float _yawRotatorPitchVelocity = 0;
    float _cameraHolderPitchVelocity = 0;
    engine::Vector3 _positionVelocity{0, 0, 0};  // m/s of the pivot
    float _currentDistance = 0;
    float _distanceVelocity = 0;
    float _timeSinceMoveCamera = kTimerCap;
    float _timeSinceRecenter = 0;
    bool _paused = false;
    engine::LogOnce _noChain;  // the missing transform chain was reported
};
