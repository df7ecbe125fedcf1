/*
 * Defines the forest's keepsakes and sets them out along the road. Loading creates the data for a
 * trinket, a record and a stat orb, enters each in its database, and makes a treasure map that
 * points to all three. Building then finds those assets by name and gives them to trigger volumes,
 * so loading has to come first. Both steps take positions from the same index function, which
 * keeps the places in the data and the volumes in the world in agreement. The badge has no data
 * asset, only an ID.
 */
#include "content/overworld/forest_keepsakes.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "progression/economy/item_data_treasure_map.h"
#include "progression/economy/item_database.h"
#include "progression/economy/record.h"
#include "progression/economy/record_database.h"
#include "progression/economy/stat_orb_database.h"
#include "progression/economy/trigger_object_collectable.h"
#include "progression/economy/trigger_object_stat_orb.h"
#include "progression/economy/trinket.h"
#include "progression/economy/trinket_database.h"

namespace veyran::content {
namespace {

using Zone = MissionData::MissionZone;

constexpr const char* kTrinket = "Trinkets/AcornWhistle";
constexpr const char* kRecord = "Records/RainOnLeaves";
constexpr const char* kStatOrb = "StatOrbs/Forest01";
constexpr const char* kMap = "Items/ForestMap";

// Index 0 is the first find and each later one lies a spacing further along z, so index 3 is three
// spacings on. The height of 1 is half that of the 2 m volume, which therefore reaches down to the
// ground.
engine::Vector3 Place(int index) {
    return {0, 1, kForestKeepsakesFirstZ + kForestKeepsakesSpacing * static_cast<float>(index)};
}

// A volume across the road, as wide as the camp's edge is not: the road and its verges.
engine::GameObject* Volume(const std::string& name, int index) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    object->transform().SetPosition(Place(index));
    auto* box = object->AddComponent<engine::BoxCollider>();
    // A trigger notices who enters without blocking the road.
    box->SetIsTrigger(true);
    // Centred on x = 0, the box spans -6 to 6 across the road and is only 1 m deep along it, so a
    // walker on the road cannot slip past the side.
    box->SetSize({12, 2, 1});
    return object;
}

// Says in the log who took which find.
void Report(TriggerObject& pickup, const std::string& what) {
    // The text is copied into the listener because the caller's string is a temporary, gone before
    // anyone reaches the pickup.
    pickup.triggerEvent().AddListener({&pickup, [what](TriggerObject* volume) {
                                           // Either the volume or its last actor may be null; the
                                           // line is still written, with "nobody" as the taker.
                                           const Actor* actor = volume ? volume->lastActor() : nullptr;
                                           engine::Log::Message("Forest keepsakes: {} takes {}",
                                                                actor ? actor->gameObject().name() : "nobody",
                                                                what);
                                       }});
}

}  // namespace

void LoadKeepsakeAssets(ItemDatabase& items) {
    auto* trinket = engine::Assets::Create<TrinketData>(kTrinket);
    trinket->id = "AcornWhistle";
    trinket->trinketName = "Acorn whistle";
    trinket->description = "Carved from an acorn cap; it whistles like a wren.";
    trinket->trinketZone = Zone::Forest;
    // The index must match the one given to the trinket's volume in BuildForestKeepsakes, or the
    // data would point to a different spot; the same holds for the record at 2 and the orb at 3.
    trinket->worldPosition = Place(1);
    // The callback adds nothing, so the trinket has a model prefab to refer to, but an empty one.
    trinket->meshPrefab =
        engine::Assets::Create<engine::Prefab>("Trinkets/AcornWhistle/Model", [](engine::GameObject&) {});
    engine::Assets::Create<TrinketDatabase>("TrinketDatabase")
        ->databaseEntries.push_back({"AcornWhistle", trinket});

    auto* record = engine::Assets::Create<RecordData>(kRecord);
    record->id = "RainOnLeaves";
    record->recordName = "Rain on leaves";
    record->description = "A slow song for a wet forest.";
    record->recordZone = Zone::Forest;
    record->worldPosition = Place(2);
    record->fmodEvent = "event:/Music/Records/RainOnLeaves";
    engine::Assets::Create<RecordDatabase>("RecordDatabase")
        ->databaseEntries.push_back({"RainOnLeaves", record});

    auto* orb = engine::Assets::Create<StatOrbData>(kStatOrb);
    orb->id = "StatOrb.Forest01";
    orb->zone = Zone::Forest;
    orb->worldPosition = Place(3);
    // The key here is "Forest01" while the orb's own id is "StatOrb.Forest01"; for the trinket and
    // the record, key and id are the same.
    engine::Assets::Create<StatOrbDatabase>("StatOrbDatabase")->databaseEntries.push_back({"Forest01", orb});

    auto* map = engine::Assets::Create<ItemData_TreasureMap>(kMap);
    map->itemID = "ForestMap";
    map->itemName = "Map of the forest road";
    map->cost = 25;
    // Needs the three data objects made above, which is why the map comes last. The badge is not
    // among them, having no data to point to.
    map->_pointsOfInterest = {trinket, record, orb};
    // The map goes into the database the caller passed in, unlike the other finds, whose databases
    // are created here.
    items.databaseEntries.push_back({"ForestMap", map});
}

// Only looks the asset up and never creates it, so it has nothing to give before
// LoadKeepsakeAssets has run. The two lookups below work the same way.
TrinketData* ForestTrinket() {
    return engine::Assets::Find<TrinketData>(kTrinket);
}

RecordData* ForestRecord() {
    return engine::Assets::Find<RecordData>(kRecord);
}

StatOrbData* ForestStatOrb() {
    return engine::Assets::Find<StatOrbData>(kStatOrb);
}

void BuildForestKeepsakes() {
    // Stays open to the end of the function, so each find has its ID or data and its log listener
    // before the batch closes.
    engine::CreationBatch batch;
    auto* badge = Volume("Forest Badge", 0)->AddComponent<TriggerObject_Collectable>();
    badge->SetUniqueID(kForestBadgeID);
    badge->SetTriggerVOClip(true);
    Report(*badge, "the ranger's lost badge");

    auto* trinket = Volume("Forest Trinket", 1)->AddComponent<Trinket>();
    trinket->SetTrinketData(ForestTrinket());
    Report(*trinket, "the trinket \"Acorn whistle\"");

    engine::GameObject* recordObject = Volume("Forest Record", 2);
    // The visible disc is a child of its own, apart from the trigger volume, and the record
    // component is handed the child's renderer.
    engine::GameObject* disc = engine::GameObject::Create("Forest Record Disc");
    disc->transform().SetParent(&recordObject->transform(), false);
    auto* record = recordObject->AddComponent<Record>();
    record->SetRecordData(ForestRecord());
    record->SetMeshRenderer(disc->AddComponent<engine::MeshRenderer>());
    Report(*record, "the record \"Rain on leaves\"");

    auto* orb = Volume("Forest Stat Orb", 3)->AddComponent<TriggerObject_StatOrb>();
    orb->SetStatOrbData(ForestStatOrb());
    Report(*orb, "a stat orb");
}

}  // namespace veyran::content
