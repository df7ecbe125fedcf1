#pragma once

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class Actor;
class CameraSource;

// A place that takes a player's camera while the player is in it: one camera request of level
// CameraZone per actor that enters, faded in, and faded out (or dropped) when the actor leaves. The
// base zone keeps the pose of its own object as it was at entry; the shot kinds derive from it and
// write their pose in UpdateController. A zone that is destroyed gives every camera back.
//
// A trigger volume (TriggerObject_CameraZone) calls Enter when an actor comes in and Exit when he
// leaves; code may drive a zone directly as well (the camp crystal's cut).
class CameraZone : public engine::Component {
public:
    struct CameraZoneController {
        engine::Ref<Actor> controller;
        std::shared_ptr<CameraSource> cameraSource;
    };

    static constexpr float kMinTransition = 0.001f;  // seconds; at or below, no fade
    static constexpr float kEaseRate = 10;           // per second: the eased kinds close this much a step

    // ---- Virtual operations, in slot order --------------------------------------------------------
    virtual void Enter(Actor* actor);
    // Gives back every request of the actor, last first; with no actor, those of destroyed actors.
    virtual void Exit(Actor* actor);
    virtual void UpdateController(CameraZoneController& record);  // the base writes fov and blocking

    // ---- Queries ----------------------------------------------------------------------------------
    CameraSource* GetCameraSourceFromActor(const Actor* actor) const;  // none without a record
    const std::vector<CameraZoneController>& cameraZoneControllers() const { return _cameraZoneControllers; }

    // ---- Authoring --------------------------------------------------------------------------------
    float _fov = 60;  // degrees
    bool _raycastBlocking = false;
    float _transitionLength = 0.5f;  // seconds

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

    // For the kinds: one fixed step of easing toward a target, by clamp(fixed step * kEaseRate, 0, 1).
    static void EasePosition(CameraSource& source, const engine::Vector3& target);
    static void EaseRotation(CameraSource& source, const engine::Quaternion& target);
    // The marker a kind's shot is placed by, or none after one error for this zone: a zone whose
    // marker is missing keeps the pose its requests already have.
    engine::GameObject* Marker(const engine::Ref<engine::GameObject>& marker, const char* field);

private:
    std::vector<CameraZoneController> _cameraZoneControllers;  // in order of entry
    engine::LogOnce missingMarker_;                            // one error per zone, not one per step
};
