#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// The vertices of a model and their colours.
class Mesh {
public:
    explicit Mesh(std::vector<Vector3> vertices = {}) : vertices_(std::move(vertices)) {}

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Rebuilding a mesh in place: new vertices drop the triangles, texture coordinates and normals,
    // which belong to the old ones.
    void SetVertices(std::vector<Vector3> vertices) {
        vertices_ = std::move(vertices);
        triangles_.clear();
        uv_.clear();
        normals_.clear();
    }
    // Three vertex indices per triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    void SetTriangles(std::vector<int> triangles);  // refused (logged) unless whole and in range
    // One colour per vertex, or none; a list of another length is refused (logged).
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(const std::vector<Color>& colors);
    // One texture coordinate per vertex, or none; a list of another length is refused (logged).
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);
    // One unit normal per vertex once recalculated: the area-weighted sum of the faces it is a corner
    // of (a vertex of no face, or of faces with no area, gets the zero vector).
    const std::vector<Vector3>& normals() const { return normals_; }
    void RecalculateNormals();

private:
    std::vector<Vector3> vertices_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    std::vector<Vector2> uv_;
    std::vector<Vector3> normals_;
};

// Holds the mesh a scene object shows. The shared mesh may be shown by many objects; `mesh()` is
// this object's own copy, made from the shared one on first use.
class MeshFilter final : public Component {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
        sharedMesh_ = std::move(mesh);
        instance_.reset();
    }
    Mesh* mesh() {
        if (!instance_ && sharedMesh_) instance_ = std::make_unique<Mesh>(*sharedMesh_);
        return instance_.get();
    }

private:
    std::shared_ptr<const Mesh> sharedMesh_;
    std::unique_ptr<Mesh> instance_;
};

}  // namespace engine
