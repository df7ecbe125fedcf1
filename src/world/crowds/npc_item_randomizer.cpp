/*
 * Turns the body-wide choices into one slot's mesh and materials. Awake finds the renderer, and
 * RandomizeItem picks the mesh set, draws a mesh and a material from the crowd's stream, then
 * fills the renderer's material slots. Nothing on the renderer changes until the item's lists have
 * been checked.
 */
#include "world/crowds/npc_item_randomizer.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "world/crowds/npc_pool.h"

namespace npc {

void NPCItemRandomizer::Awake() {
    _renderer = gameObject().GetComponent<engine::SkinnedMeshRenderer>();
}

void NPCItemRandomizer::RandomizeItem(engine::Material* skinMaterial, bool shortSleeve, bool shortPants,
                                      bool headItem) {
    const NPCItemData* data = item.Get();
    engine::SkinnedMeshRenderer* renderer = _renderer.Get();
    if (!data || !renderer) return;
    // One match is enough: an item with only shortPantsSupported ignores shortSleeve, but takes
    // itemMeshAlt when shortPants is true.
    const bool alternative = (data->shortSleeveSupported && shortSleeve) ||
                             (data->shortPantsSupported && shortPants) || (data->useHeadItem && headItem);
    const auto& meshes = alternative ? data->itemMeshAlt : data->itemMesh;
    // Must come before the draws, since an empty list has no index to draw.
    if (meshes.empty() || data->itemMaterial.empty()) {
        engine::Log::Error("NPCItemRandomizer on {}: the item {} has no {}; the slot is left as it was.",
                           gameObject().name(), data->name(),
                           meshes.empty() ? (alternative ? "alternative mesh" : "mesh") : "material");
        return;
    }
    engine::RandomStream& random = NPCPool::random();
    const auto& mesh = meshes[static_cast<size_t>(random.Range(0, static_cast<int>(meshes.size())))];
    engine::Material* itemMaterial =
        data->itemMaterial[static_cast<size_t>(random.Range(0, static_cast<int>(data->itemMaterial.size())))]
            .Get();

    renderer->SetEnabled(true);
    renderer->SetSharedMesh(mesh);
    std::vector<engine::Ref<engine::Material>> slots(static_cast<size_t>(renderer->materialCount()));
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        // A worn head item outranks useSkinMaterial: with three slots, slot 0 gets itemMaterial
        // and slots 1 and 2 get the skin.
        if (data->useHeadItem && headItem)
            slots[slot] = slot == 0 ? itemMaterial : skinMaterial;
        else
            slots[slot] = data->useSkinMaterial ? skinMaterial : itemMaterial;
    }
    renderer->SetSharedMaterials(std::move(slots));
}

}  // namespace npc
