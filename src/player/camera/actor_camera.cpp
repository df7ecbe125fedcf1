#include "player/camera/actor_camera.h"

#include <algorithm>

#include "engine/scene/transform.h"
#include "player/camera/camera_behaviour.h"

void Actor_Camera::SetChain(engine::GameObject* pivot, engine::GameObject* yawRotator,
                            engine::GameObject* pitchRotator, engine::GameObject* rollRotator,
                            engine::GameObject* cameraHolder, engine::Camera* camera) {
    _pivot = pivot;
    _yawRotator = yawRotator;
    _pitchRotator = pitchRotator;
    _rollRotator = rollRotator;
    _cameraHolder = cameraHolder;
    _camera = camera;
}

engine::Transform* Actor_Camera::cameraHolder() const {
    engine::GameObject* holder = _cameraHolder.Get();
    return holder ? &holder->transform() : nullptr;
}

engine::Transform* Actor_Camera::yawRotator() const {
    engine::GameObject* yaw = _yawRotator.Get();
    return yaw ? &yaw->transform() : nullptr;
}

void Actor_Camera::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // The chain is posed in world space from its pivot; it must not ride along with the actor.
    if (engine::GameObject* pivot = _pivot.Get()) pivot->transform().SetParent(nullptr, true);
    UpdatePriorities();
}

void Actor_Camera::AddCameraBehaviour(CameraBehaviour* behaviour) {
    if (!behaviour || HasCameraBehaviour(behaviour)) return;
    behaviour->Initialize(actor());
    _cameraBehaviours.emplace_back(behaviour);
    Prune();
    std::stable_sort(_cameraBehaviours.begin(), _cameraBehaviours.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a->GetCameraPriority()) < static_cast<int>(b->GetCameraPriority());
    });
    UpdatePriorities();
}

void Actor_Camera::RemoveCameraBehaviour(CameraBehaviour* behaviour) {
    if (!behaviour) return;
    std::erase_if(_cameraBehaviours, [behaviour](const auto& b) { return b.Get() == behaviour; });
    behaviour->SetHasPriority(false, _mostRecentBehaviour.Get());
    UpdatePriorities();
}

bool Actor_Camera::HasCameraBehaviour(const CameraBehaviour* behaviour) const {
    if (!behaviour) return false;
    return std::any_of(_cameraBehaviours.begin(), _cameraBehaviours.end(),
                       [behaviour](const auto& b) { return b.Get() == behaviour; });
}

bool Actor_Camera::Prune() {
    return std::erase_if(_cameraBehaviours, [](const auto& b) { return !b; }) > 0;
}

void Actor_Camera::UpdatePriorities() {
    Prune();
    CameraBehaviour* previous = _mostRecentBehaviour.Get();
    for (size_t i = 0; i < _cameraBehaviours.size(); ++i)
        _cameraBehaviours[i]->SetHasPriority(i + 1 == _cameraBehaviours.size(), previous);
    _mostRecentBehaviour = _cameraBehaviours.empty() ? nullptr : _cameraBehaviours.back().Get();
}

void Actor_Camera::UpdateBehaviour() {
    if (Prune()) UpdatePriorities();  // a destroyed holder hands the camera down
    if (!_cameraBehaviours.empty()) _cameraBehaviours.back()->UpdateBehaviour();
}

void Actor_Camera::FixedUpdateBehaviour() {
    if (Prune()) UpdatePriorities();
    if (!_cameraBehaviours.empty()) _cameraBehaviours.back()->FixedUpdateBehaviour();
    const CameraState& s = _currentCameraState;
    if (engine::GameObject* pivot = _pivot.Get())
        pivot->transform().SetPositionAndRotation(s.pivotPosition, s.pivotRotation);
    const auto local = [](const engine::Ref<engine::GameObject>& stage, const engine::Vector3& position,
                          const engine::Quaternion& rotation) {
        if (engine::GameObject* object = stage.Get()) {
            object->transform().SetLocalPosition(position);
            object->transform().SetLocalRotation(rotation);
        }
    };
    local(_yawRotator, s.yawPosition, s.yawRotation);
    local(_pitchRotator, s.pitchPosition, s.pitchRotation);
    local(_rollRotator, s.rollPosition, s.rollRotation);
    local(_cameraHolder, s.holderPosition, s.holderRotation);
    if (engine::Camera* camera = _camera.Get()) camera->SetFieldOfView(s.fieldOfView);
}
