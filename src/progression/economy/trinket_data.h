#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/prefab.h"
#include "engine/ui/sprite.h"
#include "foundation/events/secure_event.h"
#include "foundation/localisation/lingva_data.h"
#include "story/missions/mission_data.h"

// A keepsake hidden in the world, shown spinning by its pickup and in the trinkets menu's grid.
class TrinketData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    std::string id;  // its own id, for HasTrinket by id and the map's points; not the database id
    MissionData::MissionZone trinketZone = MissionData::MissionZone::Neutral;
    engine::Vector3 worldPosition{0, 0, 0};  // where it lies, for the map
    engine::Ref<engine::Prefab> meshPrefab;  // the model of the pickup and the menu
    engine::Ref<engine::Sprite> sprite;      // the menu grid's icon
    std::string trinketName;
    engine::Ref<Corvo::Lingva::LingvaData> trinketNameLingva;
    std::string description;
    engine::Ref<Corvo::Lingva::LingvaData> descriptionLingva;
};

// Carries a trinket.
class TrinketEvent : public Corvo::Common::Utility::SecureEvent<TrinketData*> {};
