#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/component.h"
#include "engine/scene/path_component.h"

// Builds a tube mesh around a path: rings of vertices at even fractions of its length (moved onto
// the path's anchors where asked, so its corners keep their shape), joined side to side, with an
// optional cap at each end. Vertices are in the mesh holder's own space.
class SpaghettiCreator : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    const std::shared_ptr<engine::Mesh>& mesh() const { return _mesh; }  // none before the first build
    // The world position of the anchor control point `index` belongs to (every third point is an
    // anchor); the origin, logged, for an index outside the path's points or without a path.
    engine::Vector3 GetAnchorPoint(int index) const;
    // `point` turned by `degrees` about `axis` through the origin.
    static engine::Vector3 RotatePointAroundAxis(const engine::Vector3& point, float degrees,
                                                 const engine::Vector3& axis);

    // ---- Commands ---------------------------------------------------------------------------------
    // Rebuilds the mesh and gives it to the mesh holder. Refused (logged, the mesh left as it was)
    // without a path or a mesh holder, for a path of no length, or for fewer than one side or segment.
    void BuildSpaghetti();

    // ---- Authoring (before it starts) -------------------------------------------------------------
    void SetPath(engine::PathComponent* path) { _path = path; }
    void SetMeshFilter(engine::MeshFilter* meshFilter) { _meshFilter = meshFilter; }
    void SetBuildAtStart(bool build) { _buildAtStart = build; }
    void SetSides(int sides) { _sides = sides; }
    void SetThiccness(float radius) { _thiccness = radius; }  // metres from the path to the surface
    void SetExtraRoll(float degrees) { _extraRoll = degrees; }
    void SetNumSegments(int segments) { _numSegments = segments; }
    void SetCapEnds(bool cap) { _capEnds = cap; }
    void SetSnapToCornerVerts(bool snap) { _snapToCornerVerts = snap; }
    void SetUvStretch(const engine::Vector2& stretch) { _uvStretch = stretch; }

private:
    void Start() override {
        if (_buildAtStart) BuildSpaghetti();
    }

    engine::Ref<engine::PathComponent> _path;
    engine::Ref<engine::MeshFilter> _meshFilter;
    bool _buildAtStart = false;  // tubes not built beforehand are built when the game starts
    int _sides = 3;
    float _thiccness = 0.1f;
    float _extraRoll = 0;  // degrees about the path, added to every side
    int _numSegments = 10;
    bool _capEnds = true;
    bool _snapToCornerVerts = true;
    engine::Vector2 _uvStretch{1, 1};
    std::shared_ptr<engine::Mesh> _mesh;
};
