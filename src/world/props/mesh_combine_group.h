#pragma once

#include <memory>
#include <vector>

#include "engine/render/mesh_filter.h"
#include "engine/scene/component.h"

// A group of objects whose meshes were merged into a few by the editor's mesh combiner (in cells of
// `gridSize` when `breakIntoGrid` is set). The group owns the merged meshes: when it goes it lets
// them go, so a streamed-out region leaves none behind once nothing shows them.
class MeshCombineGroup : public engine::Component {
public:
    bool breakIntoGrid() const { return _breakIntoGrid; }
    float gridSize() const { return _gridSize; }
    const std::vector<std::shared_ptr<engine::Mesh>>& generatedMeshes() const { return generatedMeshes_; }

    // ---- Authoring (the combiner's results) -------------------------------------------------------
    void SetGrid(bool breakIntoGrid, float gridSize) {
        _breakIntoGrid = breakIntoGrid;
        _gridSize = gridSize;
    }
    void SetGeneratedMeshes(std::vector<std::shared_ptr<engine::Mesh>> meshes) {
        generatedMeshes_ = std::move(meshes);
    }

private:
    void OnDestroy() override;

    bool _breakIntoGrid = true;  // merge per grid cell, not into one mesh
    float _gridSize = 250;       // metres: a cell's side
    std::vector<std::shared_ptr<engine::Mesh>> generatedMeshes_;
};
