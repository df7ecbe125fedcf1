/*
 * Holds the pivot marker at its place on the ground plane while its height and the yaw marker
 * follow the actor. The height is damped but the heading is set outright, and both reach the rig
 * with the next step's StaticFixedStep.
 */
#include "player/camera/cam_behav_reverse_pivot.h"

#include <limits>

#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"

void CamBehav_ReversePivot::OnGainPriority(CameraBehaviour* previousBehaviour) {
    const Actor* actor = parentActor();
    if (engine::Transform* pivot = pivotMarker(); actor && pivot) {
        // Only the height jumps to the actor; x and z keep the authored place. The velocity is
        // cleared so that the damping starts from rest.
        engine::Vector3 p = pivot->position();
        p.y = actor->transform().position().y;
        pivot->SetPosition(p);
        _heightVelocity = 0;
    }
    CamBehav_Static::OnGainPriority(previousBehaviour);
}

void CamBehav_ReversePivot::FixedUpdateBehaviour() {
    StaticFixedStep();
    const Actor* actor = parentActor();
    engine::Transform* pivot = pivotMarker();
    engine::Transform* yaw = yawMarker();
    if (!actor || !pivot || !yaw) return;
    const engine::Vector3 a = actor->transform().position();
    engine::Vector3 p = pivot->position();
    p.y = engine::math::SmoothDamp(p.y, a.y, _heightVelocity, kHeightSmoothTime,
                                   std::numeric_limits<float>::infinity(), engine::Time::fixedDeltaTime());
    pivot->SetPosition(p);
    SetMarkerHeading(*yaw, Heading(p, a));
}
