/*
 * Links a behaviour to its actor's rig and turns changes of the priority flag into gain and lose
 * callbacks. Repeating the current flag value triggers neither, and destruction while holding the
 * camera still delivers the loss.
 */
#include "player/camera/camera_behaviour.h"

#include "player/actor/actor.h"
#include "player/camera/actor_camera.h"

void CameraBehaviour::Initialize(Actor* parentActor) {
    _parentActor = parentActor;
    _camera = parentActor ? parentActor->GetBehaviour<Actor_Camera>() : nullptr;
}

Actor* CameraBehaviour::parentActor() const {
    return _parentActor.Get();
}

Actor_Camera* CameraBehaviour::camera() const {
    return _camera.Get();
}

void CameraBehaviour::OnGainPriority(CameraBehaviour* previousBehaviour) {
    if (!previousBehaviour || previousBehaviour->SnapOnLosePriority()) Snap();
}

void CameraBehaviour::SetHasPriority(bool hasPriority, CameraBehaviour* previousBehaviour) {
    const bool had = _hasPriority;
    // Stored before the callbacks run, so that hasPriority() already gives the new value inside
    // them.
    _hasPriority = hasPriority;
    if (!had && hasPriority) OnGainPriority(previousBehaviour);
    if (had && !hasPriority) OnLosePriority();
}

void CameraBehaviour::OnDestroy() {
    if (_hasPriority) {
        _hasPriority = false;
        OnLosePriority();
    }
}
