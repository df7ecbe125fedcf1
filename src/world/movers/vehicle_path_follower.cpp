/*
 * Each fixed step snaps the vehicle to its path distance, derives a turn rate from the change in
 * yaw, probes the ground under front and back, and from those hits sets the final position, pitch
 * and roll. The visual body then eases toward that result. Start detaches the body, and so
 * OnDestroy has to destroy it.
 */
#include "world/movers/vehicle_path_follower.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "world/movers/chase_placement.h"
#include "world/movers/path_object.h"

void VehiclePathFollower::SetPathObject(PathObject* pathObject) {
    _pathObject = pathObject;
}

void VehiclePathFollower::SetProbes(engine::GameObject* front, engine::GameObject* back) {
    _frontRaycaster = front;
    _backRaycaster = back;
}

void VehiclePathFollower::SetMesh(engine::GameObject* mesh) {
    _mesh = mesh;
}

void VehiclePathFollower::Start() {
    const PathObject* pathObject = _pathObject.Get();
    if (!pathObject || !pathObject->path() || !_frontRaycaster || !_backRaycaster)
        engine::Log::Error(
            "VehiclePathFollower on \"{}\": it needs a path object with a path and both ground "
            "probes; the vehicle stays where it is. Set its path object and probes.",
            gameObject().name());
    // As a child the body would be carried along with every snap of the vehicle, leaving no lag.
    if (engine::GameObject* mesh = _mesh.Get()) mesh->transform().SetParent(nullptr, true);
}

void VehiclePathFollower::OnDestroy() {
    if (engine::GameObject* mesh = _mesh.Get()) engine::Destroy(mesh);
}

void VehiclePathFollower::FixedUpdate() {
    const PathObject* pathObject = _pathObject.Get();
    engine::GameObject* front = _frontRaycaster.Get();
    engine::GameObject* back = _backRaycaster.Get();
    if (!pathObject || !pathObject->path() || !front || !back) return;
    engine::Transform& vehicle = transform();
    const float step = engine::Time::fixedDeltaTime();

    // This has to come first: the yaw is read from the new pose, and the probes, as children, move
    // with it.
    PlaceFacingAlongPath(vehicle, *pathObject->path(), pathObject->distanceOnPath());

    // The shortest way round: a turn across north is a few degrees, not most of a circle.
    const float yaw = vehicle.eulerAngles().y;
    const float turnRate =
        _hasPreviousYaw && step > 0 ? engine::math::DeltaAngle(_previousYaw, yaw) / step : 0.0f;
    // Stored before pitch and roll are applied, and also when no ground is found, so the next rate
    // spans one step.
    _previousYaw = yaw;
    _hasPreviousYaw = true;

    engine::GameObject* mesh = _mesh.Get();
    const engine::Transform* body = mesh ? &mesh->transform() : nullptr;
    engine::Vector3 frontGround, backGround;
    if (FindGroundBelow(front->transform().position(), kProbeHeight, kProbeLength, body, _hits,
                        frontGround) &&
        FindGroundBelow(back->transform().position(), kProbeHeight, kProbeLength, body, _hits, backGround)) {
        _noGround.Reset();
        const float h = std::hypot(frontGround.x - backGround.x, frontGround.z - backGround.z);
        const float rise = frontGround.y - backGround.y;
        // The angle is measured from straight up, hence the 90 taken off: level ground gives 0,
        // and a front 4 higher over a run of 4 gives 45 - 90 = -45.
        const float pitch = std::atan2(h, rise) * engine::math::kRad2Deg - 90;
        engine::Quaternion rotation = vehicle.rotation();
        rotation = rotation * engine::math::AngleAxis(pitch, engine::math::Right());
        // A 1 degree turn in a 0.02 s step is 50 degrees per second, so 5 degrees of roll.
        rotation = rotation * engine::math::AngleAxis(turnRate * kRollPerTurnRate, engine::math::Forward());
        vehicle.SetPositionAndRotation((frontGround + backGround) * 0.5f, rotation);
    } else {
        _noGround.Warning(
            "VehiclePathFollower on \"{}\": a ground probe found no ground below it; the vehicle "
            "rides its path unpitched until it does.",
            gameObject().name());
    }

    if (mesh) {
        engine::Transform& meshTransform = mesh->transform();
        const engine::Vector3 from = meshTransform.position();
        // At a 0.02 s step this closes 0.48 of the gap; the clamp keeps a step longer than 1/24 s
        // from overshooting.
        meshTransform.SetPositionAndRotation(
            from + (vehicle.position() - from) * engine::math::Clamp01(kBodyFollowRate * step),
            engine::math::Slerp(meshTransform.rotation(), vehicle.rotation(), kBodyTurnRate * step));
    }
}
