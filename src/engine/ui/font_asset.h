#pragma once

#include <string>
#include <utility>

#include "engine/scene/data_asset.h"

namespace engine {

// A font of the rich-text renderer. Labels compare fonts by identity and read the name (some
// code keeps the fonts whose name marks them as language-neutral). Data only; nothing is drawn.
class FontAsset : public DataAsset {
public:
    explicit FontAsset(std::string name = {}) : DataAsset(std::move(name)) {}
};

}  // namespace engine
