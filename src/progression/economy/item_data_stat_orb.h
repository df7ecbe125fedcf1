#pragma once

#include "engine/core/object.h"
#include "progression/economy/item_data.h"
#include "progression/economy/stat_orb_data.h"

// An item that stands for a stat orb: buying one hands over the orb instead of an inventory line.
class ItemData_StatOrb : public ItemData {
public:
    using ItemData::ItemData;

    engine::Ref<StatOrbData> statOrbData;
};
