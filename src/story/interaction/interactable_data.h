#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/ui/sprite.h"

// What an interactable looks like to the player and to the character's animation. Authored.
class InteractableData : public engine::DataAsset {
public:
    // The character's gesture as he uses it.
    enum class AnimationType : int32_t { None = 0, Press = 1, Grab = 2 };

    using engine::DataAsset::DataAsset;

    std::string actionName;              // what using it does, in words
    engine::Ref<engine::Sprite> sprite;  // its icon; may be none
    AnimationType animationType = AnimationType::None;
};
