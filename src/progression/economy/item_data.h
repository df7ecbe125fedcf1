#pragma once

#include "engine/scene/data_asset.h"

// An item's data asset: what the inventory counts and game events may carry.
class ItemData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;
};
