#pragma once

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/component.h"
#include "world/crowds/npc_item_data.h"

namespace npc {

// One clothing slot of a pedestrian body: dresses its skinned mesh from its item, as the body's
// generator decides.
class NPCItemRandomizer : public engine::Component {
public:
    // Draws a mesh (the alternative set when the item supports what was decided) and one of its
    // materials, shows the slot and dresses its material slots. Without an item or a renderer the
    // slot is left as it is; an item with no mesh or no material is logged and left.
    void RandomizeItem(engine::Material* skinMaterial, bool shortSleeve, bool shortPants, bool headItem);

    // ---- Authoring --------------------------------------------------------------------------------
    void SetItem(NPCItemData* data) { item = data; }

    engine::Ref<NPCItemData> item;

private:
    void Awake() override;

    engine::Ref<engine::SkinnedMeshRenderer> _renderer;  // on the same object
};

}  // namespace npc
