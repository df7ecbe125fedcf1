#pragma once

#include "engine/scene/data_asset.h"

// A data asset that only keeps itself loaded for the whole run, so values written into it at run
// time are never lost to a release of unused assets.
class MutableScriptableObject : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

protected:
    void OnLoaded() override { SetKeepLoaded(true); }
};
