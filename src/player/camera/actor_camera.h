#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_behaviour.h"
#include "player/camera/camera_behaviour.h"

// The older camera rig: a stack of camera behaviours, lowest priority first, of which the last has
// priority and writes the whole camera state; at each fixed step the rig poses its chain (pivot,
// yaw, pitch and roll rotators, holder with the game camera, each the child of the one before) and
// the camera's field of view from that state.
class Actor_Camera : public ActorBehaviour {
public:
    // A complete camera pose: the pivot in world space, the stages below it in local space.
    struct CameraState {
        engine::Vector3 pivotPosition{0, 0, 0};
        engine::Quaternion pivotRotation = engine::math::Identity();
        engine::Vector3 yawPosition{0, 0, 0};
        engine::Quaternion yawRotation = engine::math::Identity();
        engine::Vector3 pitchPosition{0, 0, 0};
        engine::Quaternion pitchRotation = engine::math::Identity();
        engine::Vector3 rollPosition{0, 0, 0};
        engine::Quaternion rollRotation = engine::math::Identity();
        engine::Vector3 holderPosition{0, 0, 0};
        engine::Quaternion holderRotation = engine::math::Identity();
        float fieldOfView = 60;  // degrees
        bool raycastBlocking = false;
        bool raycastBlockingSmoothing = false;
    };

    // ---- Stack ------------------------------------------------------------------------------------
    // Initialises the behaviour with this actor, adds it once and re-sorts by priority (stable, so a
    // newer behaviour goes above the held ones of its own priority).
    void AddCameraBehaviour(CameraBehaviour* behaviour);
    void RemoveCameraBehaviour(CameraBehaviour* behaviour);
    bool HasCameraBehaviour(const CameraBehaviour* behaviour) const;
    CameraBehaviour* mostRecentBehaviour() const { return _mostRecentBehaviour.Get(); }

    // ---- State ------------------------------------------------------------------------------------
    void SetCameraState(const CameraState& state) { _currentCameraState = state; }  // replaces it whole
    const CameraState& currentCameraState() const { return _currentCameraState; }

    // ---- Queries ----------------------------------------------------------------------------------
    engine::Transform* cameraHolder() const;
    engine::Transform* yawRotator() const;
    engine::Camera* camera() const { return _camera.Get(); }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;  // detaches the pivot, updates priorities
    void UpdateBehaviour() override;                     // the top behaviour's frame
    void FixedUpdateBehaviour() override;                // the top behaviour's step, then the pose

    // ---- Authoring --------------------------------------------------------------------------------
    void SetChain(engine::GameObject* pivot, engine::GameObject* yawRotator, engine::GameObject* pitchRotator,
                  engine::GameObject* rollRotator, engine::GameObject* cameraHolder, engine::Camera* camera);

private:
    void UpdatePriorities();
    bool Prune();  // drops behaviours whose component has gone; true when any had

    engine::Ref<engine::GameObject> _pivot;
    engine::Ref<engine::GameObject> _yawRotator;
    engine::Ref<engine::GameObject> _pitchRotator;
    engine::Ref<engine::GameObject> _rollRotator;
    engine::Ref<engine::GameObject> _cameraHolder;
    engine::Ref<engine::Camera> _camera;
    std::vector<engine::Ref<CameraBehaviour>> _cameraBehaviours;  // lowest priority first
    engine::Ref<CameraBehaviour> _mostRecentBehaviour;
    CameraState _currentCameraState;
};
