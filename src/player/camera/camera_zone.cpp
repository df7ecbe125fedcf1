/*
 * Keeps one record for each Enter call, pairing an actor with the camera request made for him, and
 * drives that request until Exit drops the record. Enter creates the source, hands it to the
 * actor's rig and gives it a first UpdateController; FixedUpdate then repeats that virtual call,
 * which is where the derived kinds write their pose. OnDestroy empties the list through Exit, so
 * leaving and destruction share the same fade.
 */
#include "player/camera/camera_zone.h"

#include <algorithm>

#include "engine/core/curve.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/utility/ease_curve.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"

void CameraZone::Enter(Actor* actor) {
    std::shared_ptr<CameraSource> source =
        CameraSource::Create(CameraPriorityLevel::CameraZone, transform().position(), transform().rotation(),
                             _fov, 0, _raycastBlocking, "CameraZone");
    // Nothing looks for an earlier record: an actor who enters twice holds two requests, and one
    // Exit removes both.
    _cameraZoneControllers.push_back({actor, source});
    if (_transitionLength > kMinTransition)
        source->TransitionIn(_transitionLength, Corvo::Common::Utility::EaseInOut());
    else
        source->weight = 1;
    if (Actor_Camera2* rig = actor ? actor->GetBehaviour<Actor_Camera2>() : nullptr)
        rig->AddCameraSource(source);
    // A kind gets its first write here instead of waiting for the next fixed step.
    UpdateController(_cameraZoneControllers.back());
}

void CameraZone::Exit(Actor* actor) {
    // Walking backwards means an erase shifts only records already visited. The test comes before
    // the decrement, so an empty list never wraps the unsigned index.
    for (size_t i = _cameraZoneControllers.size(); i-- > 0;) {
        CameraZoneController& record = _cameraZoneControllers[i];
        Actor* inside = record.controller.Get();
        if (actor ? inside != actor : inside != nullptr) continue;
        if (record.cameraSource) {
            if (_transitionLength > kMinTransition)
                record.cameraSource->TransitionOut(_transitionLength, Corvo::Common::Utility::EaseInOut());
            else
                record.cameraSource->Destroy();
        }
        _cameraZoneControllers.erase(_cameraZoneControllers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CameraZone::UpdateController(CameraZoneController& record) {
    if (!record.cameraSource) return;
    record.cameraSource->fov = _fov;
    record.cameraSource->raycastBlocking = _raycastBlocking;
}

CameraSource* CameraZone::GetCameraSourceFromActor(const Actor* actor) const {
    // The oldest record wins when an actor has several.
    for (const CameraZoneController& record : _cameraZoneControllers)
        if (record.controller.Get() == actor) return record.cameraSource.get();
    return nullptr;
}

void CameraZone::FixedUpdate() {
    for (CameraZoneController& record : _cameraZoneControllers)
        if (record.controller) UpdateController(record);
}

void CameraZone::OnDestroy() {
    while (!_cameraZoneControllers.empty()) {
        const size_t before = _cameraZoneControllers.size();
        Exit(_cameraZoneControllers.back().controller.Get());
        // A record whose actor is gone is matched by the no-actor form; never spin on one.
        if (_cameraZoneControllers.size() == before) _cameraZoneControllers.pop_back();
    }
}

void CameraZone::EasePosition(CameraSource& source, const engine::Vector3& target) {
    // A 0.02 s step gives 0.2, so a 10 m gap shrinks to 8 m. The clamp stops steps longer than 0.1
    // s from overshooting.
    const float fraction = std::clamp(engine::Time::fixedDeltaTime() * kEaseRate, 0.0f, 1.0f);
    source.position += (target - source.position) * fraction;
}

void CameraZone::EaseRotation(CameraSource& source, const engine::Quaternion& target) {
    const float fraction = std::clamp(engine::Time::fixedDeltaTime() * kEaseRate, 0.0f, 1.0f);
    source.rotation = engine::math::Slerp(source.rotation, target, fraction);
}

engine::GameObject* CameraZone::Marker(const engine::Ref<engine::GameObject>& marker, const char* field) {
    if (engine::GameObject* object = marker.Get()) return object;
    // The zone's markers share this one log, so a second missing marker stays unreported.
    missingMarker_.Error("Camera zone \"{}\" has no {}: its shot keeps the pose it has. Set the marker.",
                         gameObject().name(), field);
    return nullptr;
}
