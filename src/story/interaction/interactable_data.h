#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/ui/sprite.h"

// What an interactable offers: its action's name and icon for the prompt, and the gesture the
// character's animation plays when it is used.
class InteractableData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    enum class AnimationType : int32_t { None = 0, Press = 1, Grab = 2 };

    std::string actionName;
    engine::Ref<engine::Sprite> sprite;
    AnimationType animationType = AnimationType::None;
};
