#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"
#include "player/camera/camera_behaviour.h"

// Flies a rig along an authored path behind the credits: each frame the distance travelled grows by
// the speed in game time, and the rig eases towards that point of the path and turns to look along
// it. The path holds at its end, so a long roll leaves the rig there facing the last direction.
//
// At start it shows its enabler and hands its camera behaviour to the lead player's older camera rig;
// without a lead player or without that rig, the rig still flies but no camera follows it.
class CreditsPathController : public engine::Component {
public:
    static constexpr float kFollowRate = 16;  // per game second, of the gap to the path

    // ---- Designers' settings (before the component starts) ----------------------------------------
    void SetEnabler(engine::GameObject* enabler) { _enabler = enabler; }
    void SetMover(engine::Transform* mover) { _mover = mover ? &mover->gameObject() : nullptr; }
    void SetPathCreator(engine::PathComponent* path) { _pathCreator = path; }
    void SetSpeed(float unitsPerSecond) { _speed = unitsPerSecond; }
    void SetCamBehav(CameraBehaviour* behaviour) { _camBehav = behaviour; }

    // ---- Queries ----------------------------------------------------------------------------------
    float distance() const { return _distance; }  // path units travelled, not held at the path's length

private:
    void Start() override;
    void Update() override;

    engine::Ref<engine::GameObject> _enabler;         // switched on at start
    engine::Ref<engine::GameObject> _mover;           // the rig that flies, by its object
    engine::Ref<engine::PathComponent> _pathCreator;  // the route, in world space through its object
    float _speed = 0;                                 // path units per game second
    engine::Ref<CameraBehaviour> _camBehav;           // given to the older camera rig
    float _distance = 0;
};
