#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/scene/data_asset.h"
#include "engine/ui/sprite.h"
#include "foundation/events/secure_event.h"
#include "foundation/localisation/lingva_data.h"
#include "story/missions/mission_data.h"

// A music record hidden in the world, played on the jukebox once found.
class RecordData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    std::string id;  // its own id, for HasRecord by id and the map's points; not the database id
    MissionData::MissionZone recordZone = MissionData::MissionZone::Neutral;
    engine::Vector3 worldPosition{0, 0, 0};  // where it lies, for the map
    std::string recordName;
    engine::Ref<Corvo::Lingva::LingvaData> recordNameLingva;
    std::string description;
    engine::Ref<Corvo::Lingva::LingvaData> descriptionLingva;
    engine::Ref<engine::Sprite> smallSprite;      // the jukebox grid's icon
    engine::Ref<engine::Sprite> bigSprite;        // the large sleeve
    engine::Ref<engine::Material> modelMaterial;  // given to the pickup's model
    std::string fmodEvent;                        // the music's audio event path
};

// Carries a record.
class RecordEvent : public Corvo::Common::Utility::SecureEvent<RecordData*> {};
