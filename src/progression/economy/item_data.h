#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/ui/sprite.h"
#include "foundation/events/secure_event.h"
#include "foundation/localisation/lingva_data.h"

// An item's data asset: what the inventory counts, the merchant sells and game events carry.
// Authored data; items compare by identity. Saves refer to an item by its ItemDatabase row, never by
// itemID, which no code reads.
class ItemData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    std::string itemID;
    std::string itemName;
    engine::Ref<Corvo::Lingva::LingvaData> itemNameLingva;
    engine::Ref<engine::Sprite> icon;  // shown in the item grids
    std::string description;
    engine::Ref<Corvo::Lingva::LingvaData> itemDescriptionLingva;
    int cost = 0;               // coins for one unit
    bool usable = false;        // the inventory grid offers it for use
    bool consumable = false;    // using it from the inventory grid spends one unit
    int inventoryPriority = 0;  // the inventory grid's sort key, ascending
};

// Carries an item.
class ItemDataEvent : public Corvo::Common::Utility::SecureEvent<ItemData*> {
public:
    ItemDataEvent() = default;
};
