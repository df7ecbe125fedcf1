/*
 * Keeps the pivot marker on the actor, at once on takeover and damped afterwards. Each fixed step
 * hands the rig the current markers first and moves the pivot second, so the shot shows a pivot
 * move one step later.
 */
#include "player/camera/cam_behav_position_follow.h"

#include <limits>

#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"

void CamBehav_PositionFollow::OnGainPriority(CameraBehaviour* previousBehaviour) {
    if (const Actor* actor = parentActor())
        if (engine::Transform* pivot = pivotMarker()) pivot->SetPosition(actor->transform().position());
    CamBehav_Static::OnGainPriority(previousBehaviour);
}

void CamBehav_PositionFollow::FixedUpdateBehaviour() {
    StaticFixedStep();
    const Actor* actor = parentActor();
    engine::Transform* pivot = pivotMarker();
    if (!actor || !pivot) return;
    pivot->SetPosition(engine::math::SmoothDamp(
        pivot->position(), actor->transform().position(), _pivotVelocity, kFollowSmoothTime,
        std::numeric_limits<float>::infinity(), engine::Time::fixedDeltaTime()));
}
