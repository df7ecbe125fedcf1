/*
 * Draws one skin and three yes-or-no choices from the crowd's random stream and hands the same
 * four values to every live clothing slot, so the parts of one body match.
 */
#include "world/crowds/npc_generator.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "world/crowds/npc_pool.h"

namespace npc {

void NPCGenerator::Randomize() {
    if (_skinMaterials.empty()) {
        engine::Log::Error("NPCGenerator on {}: no skin material is given; the body keeps its look.",
                           gameObject().name());
        return;
    }
    engine::RandomStream& random = NPCPool::random();
    engine::Material* skin =
        _skinMaterials[static_cast<size_t>(random.Range(0, static_cast<int>(_skinMaterials.size())))].Get();
    // Drawn once per body, before the loop: drawn per slot, a body could get short sleeves on one
    // piece and long ones on another.
    const bool shortSleeve = random.Value() < kChance;
    const bool shortPants = random.Value() < kChance;
    const bool headItem = random.Value() < kChance;
    for (const engine::Ref<NPCItemRandomizer>& item : _itemRandomizers)
        if (NPCItemRandomizer* live = item.Get())
            live->RandomizeItem(skin, shortSleeve, shortPants, headItem);
}

}  // namespace npc
