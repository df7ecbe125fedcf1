/*
 * Turns a shared triangle mesh into a Bullet collision shape and finds closest points on the same
 * triangles. SetMesh stores the mesh and reports the change through ShapeChanged; BuildShape fills
 * a ColliderBullet whose shape reads the mesh's own index array and this collider's scaled vertex
 * buffer, so both must outlive the shape. ShapeClosestPoint bypasses Bullet and scales the
 * original vertices as it goes.
 */
#include "engine/physics/mesh_collider.h"

#include <limits>

#include "engine/physics/detail/bullet_parts.h"
#include "engine/physics/detail/shape_util.h"

namespace engine {

using namespace physics_detail;

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::BuildShape(const Vector3& scale, ColliderBullet& into) {
    into.shape.reset();  // it views the triangles and vertices about to be replaced
    // Returning here leaves the shape null, which is how a collider without triangles collides
    // with nothing.
    if (!mesh_ || mesh_->empty()) return;
    const std::vector<Vector3>& vertices = mesh_->vertices();
    scaledVertices_.resize(vertices.size() * 3);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 v = vertices[i] * scale;
        scaledVertices_[i * 3] = v.x;
        scaledVertices_[i * 3 + 1] = v.y;
        scaledVertices_[i * 3 + 2] = v.z;
    }
    btIndexedMesh part;
    part.m_numTriangles = mesh_->triangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->indices().data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(scaledVertices_.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    auto triangles = std::make_unique<btTriangleIndexVertexArray>();
    triangles->addIndexedMesh(part, PHY_INTEGER);
    // The flags ask for quantized bounds and for the tree to be built now. The shape keeps only a
    // raw pointer to the triangle array, so `into` has to own both.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true);
    shape->setMargin(0);
    into.triangles = std::move(triangles);
    into.shape = std::move(shape);
}

Vector3 MeshCollider::ShapeClosestPoint(const Vector3& local, const Vector3& scale) const {
    if (!mesh_ || mesh_->empty()) return local;
    const std::vector<Vector3>& v = mesh_->vertices();
    const std::vector<int>& index = mesh_->indices();
    Vector3 best = local;
    float bestDistance = std::numeric_limits<float>::max();
    // Every triangle is tested, so the cost grows with the mesh. Squared distances suffice for
    // comparing.
    for (size_t t = 0; t + 2 < index.size(); t += 3) {
        const Vector3 q = ClosestPointOnTriangle(local, v[index[t]] * scale, v[index[t + 1]] * scale,
                                                 v[index[t + 2]] * scale);
        const Vector3 d = q - local;
        const float distance = glm::dot(d, d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = q;
        }
    }
    return best;
}

}  // namespace engine
