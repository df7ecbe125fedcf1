#pragma once

#include "engine/scene/data_asset.h"

// A stat orb's data asset: one pickup that raises a stat.
class StatOrbData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;
};
