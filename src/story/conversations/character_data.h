#pragma once

#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/object.h"
#include "engine/scene/data_asset.h"

// A conversation character: how nodes name who speaks, and the clips its actor may talk with.
class CharacterData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    std::string characterName;
    // A line that asks for the default animation plays one of these, picked at random.
    std::vector<engine::Ref<engine::AnimationClip>> talkAnimations;
};
