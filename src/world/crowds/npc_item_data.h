#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/data_asset.h"

namespace npc {

// One piece of a pedestrian's clothing: the meshes it comes in (the alternative set for short
// sleeves, short trousers or a head item, where supported), its materials, and whether it shows
// skin.
class NPCItemData : public engine::DataAsset {
public:
    using DataAsset::DataAsset;

    bool useSkinMaterial = false;       // every slot wears the skin (bare arms, a face)
    bool shortSleeveSupported = false;  // has a short-sleeved form among itemMeshAlt
    bool shortPantsSupported = false;   // has a short-trousered form among itemMeshAlt
    bool useHeadItem = false;           // a hat: slot 0 wears the item's material, the rest skin
    std::vector<std::shared_ptr<const engine::Mesh>> itemMesh;
    std::vector<std::shared_ptr<const engine::Mesh>> itemMeshAlt;
    std::vector<engine::Ref<engine::Material>> itemMaterial;
};

}  // namespace npc
