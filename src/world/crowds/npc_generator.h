#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "world/crowds/npc_item_randomizer.h"

namespace npc {

// A pedestrian body's look: one skin, and for the whole body at once whether the sleeves and the
// trousers are short and whether a head item is worn (each a one-in-three chance); every clothing
// slot then dresses itself to match. Run by authored tooling or responses, not by the crowd.
class NPCGenerator : public engine::Component {
public:
    void Randomize();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLook(std::vector<engine::Ref<NPCItemRandomizer>> itemRandomizers,
                 std::vector<engine::Ref<engine::Material>> skinMaterials) {
        _itemRandomizers = std::move(itemRandomizers);
        _skinMaterials = std::move(skinMaterials);
    }

    static constexpr float kChance = 0.333f;  // of each of the three choices

private:
    std::vector<engine::Ref<NPCItemRandomizer>> _itemRandomizers;
    std::vector<engine::Ref<engine::Material>> _skinMaterials;
};

}  // namespace npc
