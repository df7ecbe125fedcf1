/*
 * Holds one grappling point by reference and returns it whichever actor asks, even null.
 */
#include "player/traversal/grapple_zone.h"

#include "player/traversal/grappling_point.h"

GrapplingPoint* GrappleZone::GetGrapplingPoint(const Actor* /*actor*/) const {
    return _grapplingPoint.Get();
}

void GrappleZone::AssignGrapplingPoint(GrapplingPoint* point) {
    _grapplingPoint = point;
}
