#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "progression/economy/item_data.h"

// An item that reveals points of interest once owned.
class ItemData_TreasureMap : public ItemData {
public:
    using ItemData::ItemData;

    std::vector<engine::Ref<engine::DataAsset>> _pointsOfInterest;  // the points of interest it reveals
};
