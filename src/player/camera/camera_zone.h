#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

class Actor;
class CameraSource;

// A place that takes a player's camera while the player is in it: one camera request of level
// CameraZone per actor that enters, faded in, and faded out (or dropped) when the actor leaves. The
// base zone keeps the pose of its own object as it was at entry; the shot kinds derive from it and
// write their pose in UpdateController. A zone that is destroyed gives every camera back.
//
// Waits for TriggerObject_CameraZone: the trigger volume that calls Enter when an actor comes in and
// Exit when he leaves; until it exists only code drives a zone (the camp crystal's cut).
class CameraZone : public engine::Component {
public:
    struct CameraZoneController {
        engine::Ref<Actor> controller;
        std::shared_ptr<CameraSource> cameraSource;
    };

    static constexpr float kMinTransition = 0.001f;  // seconds; at or below, no fade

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

private:
    std::vector<CameraZoneController> _cameraZoneControllers;  // in order of entry
};
