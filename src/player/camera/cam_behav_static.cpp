/*
 * Blends the rig from the pose it had at takeover to the pose of five markers. OnGainPriority
 * records the rig's state and zeroes the timer, or sets the timer to 1 for a cut. StaticFixedStep
 * then advances the timer, reads the blend from the curve and writes a complete camera state. The
 * markers are read afresh in each step, so one that moves in mid-blend is still followed.
 */
#include "player/camera/cam_behav_static.h"

#include <cmath>

#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera.h"

namespace {

// Gives null for a reference that is unset or whose object is gone, so callers of the marker
// getters have to check the result.
engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.Get();
    return o ? &o->transform() : nullptr;
}

}  // namespace

CamBehav_Static::CamBehav_Static() : _transitionCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1)) {}

void CamBehav_Static::SetMarkers(engine::GameObject* pivot, engine::GameObject* yawRotator,
                                 engine::GameObject* pitchRotator, engine::GameObject* rollRotator,
                                 engine::GameObject* cameraHolder) {
    _pivot = pivot;
    _yawRotator = yawRotator;
    _pitchRotator = pitchRotator;
    _rollRotator = rollRotator;
    _cameraHolder = cameraHolder;
    // Rearms the one-time error, so that a new set which is still incomplete is reported again.
    _noMarkers.Reset();
}

engine::Transform* CamBehav_Static::pivotMarker() const {
    return TransformOf(_pivot);
}
engine::Transform* CamBehav_Static::yawMarker() const {
    return TransformOf(_yawRotator);
}
engine::Transform* CamBehav_Static::pitchMarker() const {
    return TransformOf(_pitchRotator);
}
engine::Transform* CamBehav_Static::rollMarker() const {
    return TransformOf(_rollRotator);
}
engine::Transform* CamBehav_Static::holderMarker() const {
    return TransformOf(_cameraHolder);
}

bool CamBehav_Static::MarkersReady() const {
    return _pivot && _yawRotator && _pitchRotator && _rollRotator && _cameraHolder;
}

float CamBehav_Static::Heading(const engine::Vector3& from, const engine::Vector3& to) {
    using Corvo::Common::Utility::ExtensionFunctions;
    // The height difference is dropped: the ground-plane offset goes in as (x, z), so a target 3 m
    // along +x and 3 m along +z lies at 45 degrees whatever its height.
    return ExtensionFunctions::AngleInDegrees(engine::Vector2(to.x - from.x, to.z - from.z));
}

void CamBehav_Static::SetMarkerHeading(engine::Transform& marker, float yaw) {
    const engine::Vector3 euler = marker.eulerAngles();  // each in [0, 360)
    marker.SetRotation(engine::math::Euler(euler.x, yaw, euler.z));
}

void CamBehav_Static::OnGainPriority(CameraBehaviour* previousBehaviour) {
    const Actor_Camera* rig = camera();
    if (_smoothTransition && rig) {
        // The rig's current state is taken rather than the previous behaviour's markers, so taking
        // over in the middle of another blend starts from what the rig shows.
        const Actor_Camera::CameraState& s = rig->currentCameraState();
        _startingFov = s.fieldOfView;
        _startingPivotPosition = s.pivotPosition;
        _startingYawPosition = s.yawPosition;
        _startingPitchPosition = s.pitchPosition;
        _startingRollPosition = s.rollPosition;
        _startingHolderPosition = s.holderPosition;
        _startingPivotRotation = s.pivotRotation;
        _startingYawRotation = s.yawRotation;
        _startingPitchRotation = s.pitchRotation;
        _startingRollRotation = s.rollRotation;
        _startingHolderRotation = s.holderRotation;
        _smoothingTimer = 0;
    } else {
        // A cut leaves the recorded start pose stale. It carries no weight as long as the curve
        // reads 1 at time 1, as the default one does.
        _smoothingTimer = 1;
    }
    // Must come after the timer is set: the base call may Snap, and a variant's Snap can finish
    // the transition, which a later reset to 0 would undo.
    CameraBehaviour::OnGainPriority(previousBehaviour);
}

void CamBehav_Static::FixedUpdateBehaviour() {
    StaticFixedStep();
}

void CamBehav_Static::StaticFixedStep() {
    Actor_Camera* rig = camera();
    if (!rig) return;
    if (!MarkersReady()) {
        _noMarkers.Error(
            "{} on \"{}\" lacks one of its markers (pivot, yaw, pitch, roll or holder), so it leaves the "
            "camera "
            "where it is. Assign all five with SetMarkers.",
            "CamBehav_Static", gameObject().name());
        return;
    }
    // The timer advances only with priority, but the pose below is written either way. With a step
    // of 0.02 s and a transition of 2 s it grows by 0.01, so the blend takes 100 steps.
    if (hasPriority()) {
        // A transition of no length is over at once.
        _smoothingTimer = _transitionTime > 0
                              ? engine::math::MoveTowards(_smoothingTimer, 1,
                                                          engine::Time::fixedDeltaTime() / _transitionTime)
                              : 1;
    }
    const float t = _transitionCurve.Evaluate(_smoothingTimer);
    // Positions and field of view are interpolated by hand and need the clamp, or an overshooting
    // curve would carry them past the markers.
    const float clamped = engine::math::Clamp01(t);
    const auto position = [clamped](const engine::Vector3& start, const engine::Vector3& marker) {
        return start + (marker - start) * clamped;
    };
    // Slerp clamps its own blend: an authored curve that overshoots turns no further than the marker.
    const auto rotation = [t](const engine::Quaternion& start, const engine::Quaternion& marker) {
        return engine::math::Slerp(start, marker, t);
    };
    // MarkersReady has passed above, so each getter returns a transform here.
    const engine::Transform& pivot = *pivotMarker();
    const engine::Transform& yaw = *yawMarker();
    const engine::Transform& pitch = *pitchMarker();
    const engine::Transform& roll = *rollMarker();
    const engine::Transform& holder = *holderMarker();
    Actor_Camera::CameraState s;
    // The pivot is blended in world space and the other four stages in their parents' space, for
    // the start pose and the markers alike. Mixing the spaces would apply a parent's motion twice.
    s.pivotPosition = position(_startingPivotPosition, pivot.position());
    s.yawPosition = position(_startingYawPosition, yaw.localPosition());
    s.pitchPosition = position(_startingPitchPosition, pitch.localPosition());
    s.rollPosition = position(_startingRollPosition, roll.localPosition());
    s.holderPosition = position(_startingHolderPosition, holder.localPosition());
    s.pivotRotation = rotation(_startingPivotRotation, pivot.rotation());
    s.yawRotation = rotation(_startingYawRotation, yaw.localRotation());
    s.pitchRotation = rotation(_startingPitchRotation, pitch.localRotation());
    s.rollRotation = rotation(_startingRollRotation, roll.localRotation());
    s.holderRotation = rotation(_startingHolderRotation, holder.localRotation());
    // Halfway from 60 to 70 degrees this gives 65. Because _fov is read in each step, a variant
    // may change it during the blend.
    s.fieldOfView = _startingFov + (_fov - _startingFov) * clamped;
    s.raycastBlocking = _raycastBlocking;
    s.raycastBlockingSmoothing = _raycastBlocking;
    rig->SetCameraState(s);
}
