#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/position_data.h"

// The authoring side of a mission fence: a polygon, in this object's local space, that
// GenerateColliders turns into a ring of tall thin trigger walls under this object. The walls do the
// work at run time (TriggerObject_MissionBounds); this component only remembers how to build them.
class MissionBounds : public engine::Component {
public:
    // ---- Authoring operation ----------------------------------------------------------------------
    // Replaces every child of this object with one wall per edge ("Segment0", "Segment1", ...): a
    // trigger box on the layer "Trigger" standing on the edge's midpoint, facing along it, as thick
    // and as tall as set and as long as the edge plus half a thickness. Each carries the reset point.
    void GenerateColliders();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetResetPosition(PositionData* position) { _resetPosition = position; }
    void SetResetObject(engine::GameObject* object) { _resetObject = object; }
    void SetClosedLoop(bool closed) { _closedLoop = closed; }
    void SetThickness(float thickness) { _thiccness = thickness; }
    void SetHeight(float height) { _height = height; }
    void SetPolygonPoints(std::vector<engine::Vector3> points) { _polygonPoints = std::move(points); }
    const std::vector<engine::Vector3>& polygonPoints() const { return _polygonPoints; }

private:
    engine::Ref<PositionData> _resetPosition;
    engine::Ref<engine::GameObject> _resetObject;
    bool _closedLoop = false;
    float _thiccness = 5;  // metres: a wall's thickness
    float _height = 100;   // metres: a wall's height
    // Local space; a new fence starts as a 100 m square.
    std::vector<engine::Vector3> _polygonPoints{{50, 0, 50}, {50, 0, -50}, {-50, 0, -50}, {-50, 0, 50}};
};
