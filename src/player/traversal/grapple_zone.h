#pragma once

#include "engine/core/object.h"
#include "foundation/gameevents/trigger_object.h"

class Actor;
class GrapplingPoint;

// A trigger volume that, while an actor stands in it, hands the grapple one fixed point instead of
// the best point on screen. The grapple asks the zones its actor is inside (through the actor's
// trigger-object detector); the zone itself fires nothing of its own.
class GrappleZone : public TriggerObject {
public:
    // ---- Virtual operations, in slot order --------------------------------------------------------
    virtual GrapplingPoint* GetGrapplingPoint(const Actor* actor) const;  // the zone's point, or none

    // ---- Authoring --------------------------------------------------------------------------------
    void AssignGrapplingPoint(GrapplingPoint* point);  // replaces the point handed out; none: no point

private:
    engine::Ref<GrapplingPoint> _grapplingPoint;
};
