#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "foundation/localisation/lingva_data.h"

// One conversation character: the name shown for him and his talking clips. Nodes name the
// character; the actor who plays him is found through Actor_Conversation. The asset's own name is
// read too: a character whose asset name begins with "Player" is one of the players.
class CharacterData : public engine::DataAsset {
public:
    explicit CharacterData(std::string name = {}, std::string characterName = {})
        : DataAsset(std::move(name)), characterName(std::move(characterName)) {}

    std::string characterName;                                   // shown when there is no lingva
    engine::Ref<Corvo::Lingva::LingvaData> characterNameLingva;  // the localised name, when set
    std::vector<engine::Ref<engine::AnimationClip>> talkAnimations;
};
