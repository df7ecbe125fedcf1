/*
 * Chooses between the base zone's point and a reverse one by comparing the actor's yaw with the
 * zone's.
 */
#include "player/traversal/grapple_zone_directional.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/traversal/grappling_point.h"

GrapplingPoint* GrappleZone_Directional::GetGrapplingPoint(const Actor* actor) const {
    // Without an actor there is no facing to compare: the main point.
    if (!actor) return GrappleZone::GetGrapplingPoint(actor);
    // The difference is taken around the circle: yaws of 350 and 10 are 20 degrees apart, which
    // keeps the main point.
    const float delta =
        engine::math::DeltaAngle(actor->transform().eulerAngles().y, transform().eulerAngles().y);
    if (std::fabs(delta) > 90) return _reverseGrapplePoint.Get();
    return GrappleZone::GetGrapplingPoint(actor);
}

void GrappleZone_Directional::SetReverseGrapplePoint(GrapplingPoint* point) {
    _reverseGrapplePoint = point;
}
