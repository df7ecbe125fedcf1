/*
 * Checks how a clothing slot gets its mesh and materials, first from one randomizer and then from
 * the generator that drives it. The fixture hangs a slot under a body and gives it an item with
 * one normal mesh, one alternative mesh and one cloth material. The table cases set the item's
 * flags and call RandomizeItem with a fixed draw, so nothing is left to chance. The generator test
 * makes many draws and collects what was worn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"
#include "world/crowds/npc_generator.h"
#include "world/crowds/npc_item_data.h"
#include "world/crowds/npc_item_randomizer.h"

namespace {

using engine::LogLevel;
using Mesh = std::shared_ptr<const engine::Mesh>;

// A body with one clothing slot of three material slots, switched off until dressed.
class NPCAppearanceTest : public veyran::testing::RuntimeTest {
protected:
    NPCAppearanceTest() {
        skin = engine::Assets::Create<engine::Material>("Skin");
        cloth = engine::Assets::Create<engine::Material>("Cloth");
        body = engine::GameObject::Create("Pedestrian");
        engine::GameObject* slot = engine::GameObject::Create("Shirt");
        slot->transform().SetParent(&body->transform(), false);
        renderer = slot->AddComponent<engine::SkinnedMeshRenderer>();
        // Three empty entries give the renderer its slot count, which the dressing keeps and
        // fills. It also starts disabled, so a test that finds it enabled knows that RandomizeItem
        // switched it on.
        renderer->SetSharedMaterials({nullptr, nullptr, nullptr});
        renderer->SetEnabled(false);
        randomizer = slot->AddComponent<npc::NPCItemRandomizer>();
        item = engine::Assets::Create<npc::NPCItemData>("Shirt");
        // The mesh members have initializers, which run before this body although they are
        // declared further down. With a single entry in each list, the choice within a list is
        // known and a test can tell which list was used.
        item->itemMesh = {longSleeves};
        item->itemMeshAlt = {shortSleeves};
        item->itemMaterial = {cloth};
        randomizer->SetItem(item);
    }
    // Unwraps the engine references to plain pointers, so slots can be compared with skin and
    // cloth directly.
    std::vector<engine::Material*> Slots() const {
        std::vector<engine::Material*> slots;
        for (const auto& material : renderer->sharedMaterials()) slots.push_back(material.Get());
        return slots;
    }

    engine::Material* skin = nullptr;
    engine::Material* cloth = nullptr;
    engine::GameObject* body = nullptr;
    engine::SkinnedMeshRenderer* renderer = nullptr;
    npc::NPCItemRandomizer* randomizer = nullptr;
    npc::NPCItemData* item = nullptr;
    Mesh longSleeves = std::make_shared<engine::Mesh>();
    Mesh shortSleeves = std::make_shared<engine::Mesh>();
};

// What the item supports, what the body's draw decided, and how the slot is dressed.
struct DressCase {
    const char* name;
    bool useSkinMaterial, shortSleeveSupported, useHeadItem;  // the item
    bool shortSleeve, headItem;                               // the body's draw
    bool alternative;                                         // the short-sleeved or head mesh
    std::vector<bool> skinSlots;                              // which slots wear the skin
};

class NPCDressTest : public NPCAppearanceTest, public ::testing::WithParamInterface<DressCase> {};

TEST_P(NPCDressTest, TheSlotWearsTheMeshAndMaterialsItsItemAndTheDrawCallFor) {
    const DressCase& c = GetParam();
    item->useSkinMaterial = c.useSkinMaterial;
    item->shortSleeveSupported = c.shortSleeveSupported;
    item->useHeadItem = c.useHeadItem;
    // The flags go into the item before this call, which reads them together with the draw. The
    // third argument stays false in every case.
    randomizer->RandomizeItem(skin, c.shortSleeve, false, c.headItem);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(renderer->sharedMesh(), c.alternative ? shortSleeves : longSleeves);
    const std::vector<engine::Material*> slots = Slots();
    ASSERT_EQ(slots.size(), c.skinSlots.size());
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i], c.skinSlots[i] ? skin : cloth) << i;
}

// The alternative mesh needs both sides to agree: a short-sleeve draw gives it when the item
// supports it, and the long mesh otherwise. In HatWorn the head draw also splits the materials, so
// slot 0 wears cloth while slots 1 and 2 wear skin. BareSkin has no head item, and all three slots
// wear skin.
INSTANTIATE_TEST_SUITE_P(
    Items, NPCDressTest,
    ::testing::Values(
        DressCase{"Cloth", false, true, false, false, false, false, {false, false, false}},
        DressCase{"ShortSleeves", false, true, false, true, false, true, {false, false, false}},
        DressCase{"ShortSleevesUnsupported", false, false, false, true, false, false, {false, false, false}},
        DressCase{"BareSkin", true, false, false, false, false, false, {true, true, true}},
        DressCase{"HatWorn", true, false, true, false, true, true, {false, true, true}},
        DressCase{"HatNotWorn", false, false, true, false, false, false, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NPCAppearanceTest, TheGeneratorDressesEverySlotWithOneSkinAndAnItemWithoutMeshesIsRefused) {
    auto* generator = body->AddComponent<npc::NPCGenerator>();
    item->useSkinMaterial = true;
    engine::Material* darker = engine::Assets::Create<engine::Material>("Darker skin");
    generator->SetLook({randomizer}, {skin, darker});
    std::set<engine::Material*> skins;
    std::set<Mesh> meshes;
    for (int i = 0; i < 60; ++i) {
        generator->Randomize();
        const std::vector<engine::Material*> slots = Slots();
        // Three equal slots collapse to one entry in a set, so a size of 1 means that no slot
        // differs.
        EXPECT_EQ(std::set<engine::Material*>(slots.begin(), slots.end()).size(), 1u) << "one skin per body";
        skins.insert(slots[0]);
        meshes.insert(renderer->sharedMesh());
    }
    // Sixty draws must show both skins. Cloth in any first slot would add a third entry and fail.
    EXPECT_EQ(skins, (std::set<engine::Material*>{skin, darker}));
    EXPECT_EQ(meshes, (std::set<Mesh>{longSleeves}));  // short sleeves are not supported

    // Only the normal list is emptied; the alternative mesh is still there, and the item is
    // refused all the same.
    item->itemMesh.clear();
    randomizer->RandomizeItem(skin, false, false, false);
    EXPECT_EQ(log.Count(LogLevel::Error, "NPCItemRandomizer on Shirt: the item Shirt has no mesh"), 1);
    EXPECT_EQ(renderer->sharedMesh(), longSleeves);  // left as it was
    // The randomizer stays in the look and the skins are emptied, so the error comes from the
    // generator's own check.
    generator->SetLook({randomizer}, {});
    generator->Randomize();
    EXPECT_EQ(log.Count(LogLevel::Error, "NPCGenerator on Pedestrian: no skin material"), 1);
}

}  // namespace
