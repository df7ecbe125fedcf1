#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}
class PathObject;

// Drives a vehicle along a chase path from its path distance: at each fixed step it goes to the path
// point, faces along the path, sits on the ground between its front and back probes with the pitch of
// the ground there, and rolls into its turns. Its visual body is loose from it and follows with a lag,
// so the ride looks smooth while the vehicle itself snaps to the path.
class VehiclePathFollower : public engine::Component {
public:
    static constexpr float kProbeHeight = 5;         // metres above a probe its ray starts
    static constexpr float kProbeLength = 100;       // metres
    static constexpr float kRollPerTurnRate = 0.1f;  // degrees of roll per degree per second of turn
    static constexpr float kBodyFollowRate = 24;     // fraction of the gap per second, position
    static constexpr float kBodyTurnRate = 16;       // fraction of the turn per second, rotation

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPathObject(PathObject* pathObject);
    void SetProbes(engine::GameObject* front, engine::GameObject* back);  // children of the vehicle
    void SetMesh(engine::GameObject* mesh);                               // the visual body, a child

private:
    void Start() override;      // the body let loose; missing parts reported once
    void OnDestroy() override;  // the body goes with the vehicle
    void FixedUpdate() override;

    engine::Ref<PathObject> _pathObject;
    engine::Ref<engine::GameObject> _frontRaycaster;  // ground probes
    engine::Ref<engine::GameObject> _backRaycaster;
    engine::Ref<engine::GameObject> _mesh;  // the visual body; its own hits are not ground
    float _previousYaw = 0;                 // degrees, at the last fixed step
    bool _hasPreviousYaw = false;           // false until the first step: no turn to roll into yet
    std::vector<engine::RaycastHit> _hits;  // the probes' scratch list
    engine::LogOnce _noGround;              // a probe found nothing below it
};
