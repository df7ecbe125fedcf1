#pragma once

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/triangle_mesh.h"

namespace engine {

// A triangle mesh in the object's local space (both faces of every triangle collide). Meshes are
// surfaces: they never shape a rigid body (on a body's object they stay kinematic shapes that
// follow the transform), contain no points, and casts that start inside one are not overlapping it.
// Without a mesh, or with an empty one, the collider collides with nothing.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);

private:
    void BuildShape(const Vector3& scale, physics_detail::ColliderBullet& into) override;
    bool ShapeContains(const Vector3&, const Vector3&) const override { return false; }
    Vector3 ShapeClosestPoint(const Vector3& local, const Vector3& scale) const override;
    bool CanShapeBody() const override { return false; }

    std::shared_ptr<const TriangleMesh> mesh_;
    std::vector<float> scaledVertices_;  // x, y, z per vertex, after the object's scale; the shape views them
};

}  // namespace engine
