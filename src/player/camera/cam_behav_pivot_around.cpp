/*
 * Swings the yaw marker round the pivot so that it faces from the actor toward the pivot. Gaining
 * priority snaps the pivot height and the stored heading to the actor, and each fixed step then
 * smooths both from there. The Static step runs first, so the values written here are the ones
 * that remain.
 */
#include "player/camera/cam_behav_pivot_around.h"

#include <limits>

#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"

namespace {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
constexpr float kHalfTurn = 180;

}  // namespace

// The pivot marker must exist, which both callers check first. A heading of 30 gives 210; sums
// past 360 are left unwrapped because the angle smoothing takes the shorter way round.
float CamBehav_PivotAround::TargetHeading(const engine::Vector3& actor) const {
    return Heading(pivotMarker()->position(), actor) + kHalfTurn;
}

void CamBehav_PivotAround::OnGainPriority(CameraBehaviour* previousBehaviour) {
    const Actor* actor = parentActor();
    if (engine::Transform* pivot = pivotMarker(); actor && pivot) {
        const engine::Vector3 a = actor->transform().position();
        engine::Vector3 p = pivot->position();
        if (!_ignoreHeight) p.y = a.y;
        pivot->SetPosition(p);
        // Speed left from an earlier turn in charge would push the first smoothed steps off the
        // snapped values.
        _pivotVelocity = {0, 0, 0};
        _currentHeading = TargetHeading(a);
        _headingVelocity = 0;
    }
    CamBehav_Static::OnGainPriority(previousBehaviour);
}

void CamBehav_PivotAround::FixedUpdateBehaviour() {
    StaticFixedStep();
    const Actor* actor = parentActor();
    engine::Transform* pivot = pivotMarker();
    engine::Transform* yaw = yawMarker();
    if (!actor || !pivot || !yaw) return;
    const float dt = engine::Time::fixedDeltaTime();
    const engine::Vector3 a = actor->transform().position();
    _currentHeading = engine::math::SmoothDampAngle(_currentHeading, TargetHeading(a), _headingVelocity,
                                                    kHeadingSmoothTime, kNoSpeedLimit, dt);
    engine::Vector3 p = pivot->position();
    // x and z are their own targets, so only the height moves.
    const engine::Vector3 target(p.x, _ignoreHeight ? p.y : a.y, p.z);
    pivot->SetPosition(
        engine::math::SmoothDamp(p, target, _pivotVelocity, kHeightSmoothTime, kNoSpeedLimit, dt));
    SetMarkerHeading(*yaw, _currentHeading);
    if (engine::Transform* roll = rollMarker(); roll && _lateralFollow) {
        const engine::Vector3 y = yaw->position();
        const float ground = glm::length(engine::Vector2(a.x - y.x, a.z - y.z));
        const engine::Vector3 local = roll->localPosition();
        // With the actor 3 m away over the ground and 2 m set, local z becomes -5.
        roll->SetLocalPosition({local.x, local.y, -(ground + _distanceFromPlayer)});
    }
}
