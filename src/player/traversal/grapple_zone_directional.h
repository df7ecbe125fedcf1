#pragma once

#include "engine/core/object.h"
#include "player/traversal/grapple_zone.h"

// A grapple zone with two points, handed out by the way the actor faces: the main point while his
// heading is within 90 degrees of the zone's own (exactly 90 counts as within), the reverse point
// when he faces further away. A missing reverse point hands out none, which also keeps the grapple
// from picking any point on screen while he stands in the zone facing away.
class GrappleZone_Directional : public GrappleZone {
public:
    GrapplingPoint* GetGrapplingPoint(const Actor* actor) const override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetReverseGrapplePoint(GrapplingPoint* point);

private:
    engine::Ref<GrapplingPoint> _reverseGrapplePoint;
};
