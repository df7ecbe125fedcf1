#pragma once

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "player/camera/camera_behaviour.h"

// A camera behaviour that frames the shot of its own marker chain (pivot, yaw, pitch and roll
// rotators, holder: the same stages as the rig's chain, authored in the scene). On gaining the
// camera it blends the rig from the pose it had toward the markers over its transition time along
// its curve, or cuts to them at once; while it holds the camera it keeps handing the rig the
// markers' pose, so moving a marker moves the shot. The variants move their markers after each
// step and the next step picks the change up.
class CamBehav_Static : public CameraBehaviour {
public:
    static constexpr float kDefaultFov = 60;  // degrees

    CamBehav_Static();

    CameraPriority GetCameraPriority() const override { return _priority; }
    void OnGainPriority(CameraBehaviour* previousBehaviour) override;  // starts the blend (or the cut)
    void FixedUpdateBehaviour() override;                              // the blended pose to the rig

    // ---- Queries ----------------------------------------------------------------------------------
    float smoothingTimer() const { return _smoothingTimer; }  // 0 at the start of a blend, 1 when done
    float fov() const { return _fov; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMarkers(engine::GameObject* pivot, engine::GameObject* yawRotator,
                    engine::GameObject* pitchRotator, engine::GameObject* rollRotator,
                    engine::GameObject* cameraHolder);
    void SetPriority(CameraPriority priority) { _priority = priority; }
    void SetFov(float degrees) { _fov = degrees; }
    // A blend of `seconds` along `curve` (time 0..1 to blend 0..1); off, the shot cuts.
    void SetSmoothTransition(bool smooth) { _smoothTransition = smooth; }
    void SetTransitionTime(float seconds) { _transitionTime = seconds; }
    void SetTransitionCurve(const engine::AnimationCurve& curve) { _transitionCurve = curve; }
    void SetRaycastBlocking(bool blocking) { _raycastBlocking = blocking; }

protected:
    // The Static step alone, for variants that move their markers around it.
    void StaticFixedStep();
    void FinishTransition() { _smoothingTimer = 1; }

    // Heading of the ground-plane direction from `from` to `to`: 0 along +z, 90 along +x, 0 when the
    // two stand on one vertical.
    static float Heading(const engine::Vector3& from, const engine::Vector3& to);
    // Gives `marker` the world heading `yaw`, keeping its own pitch and roll.
    static void SetMarkerHeading(engine::Transform& marker, float yaw);

    engine::Transform* pivotMarker() const;
    engine::Transform* yawMarker() const;
    engine::Transform* pitchMarker() const;
    engine::Transform* rollMarker() const;
    engine::Transform* holderMarker() const;

    float _fov = kDefaultFov;  // degrees; the speed camera moves it

private:
    bool MarkersReady() const;

    // Settings.
    CameraPriority _priority = CameraPriority::TriggerZone;
    bool _smoothTransition = false;
    float _transitionTime = 1;                // seconds
    engine::AnimationCurve _transitionCurve;  // ease-in-out from (0, 0) to (1, 1)
    bool _raycastBlocking = false;
    engine::Ref<engine::GameObject> _pivot;       // world pose
    engine::Ref<engine::GameObject> _yawRotator;  // local poses below
    engine::Ref<engine::GameObject> _pitchRotator;
    engine::Ref<engine::GameObject> _rollRotator;
    engine::Ref<engine::GameObject> _cameraHolder;

    // State: the rig's pose when this behaviour took the camera, blended from.
    float _smoothingTimer = 1;  // 0..1
    float _startingFov = kDefaultFov;
    engine::Vector3 _startingPivotPosition{0, 0, 0};
    engine::Vector3 _startingYawPosition{0, 0, 0};
    engine::Vector3 _startingPitchPosition{0, 0, 0};
    engine::Vector3 _startingRollPosition{0, 0, 0};
    engine::Vector3 _startingHolderPosition{0, 0, 0};
    engine::Quaternion _startingPivotRotation = engine::math::Identity();
    engine::Quaternion _startingYawRotation = engine::math::Identity();
    engine::Quaternion _startingPitchRotation = engine::math::Identity();
    engine::Quaternion _startingRollRotation = engine::math::Identity();
    engine::Quaternion _startingHolderRotation = engine::math::Identity();
    engine::LogOnce _noMarkers;
};
