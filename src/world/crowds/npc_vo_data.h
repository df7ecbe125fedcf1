#pragma once

#include <string>

#include "engine/scene/data_asset.h"

// A pedestrian's voice events by path ("event:/..."); an empty path plays nothing. The crowd plays
// the idle line and the lines named after a form; the others are there for authored responses.
class NPCVOData : public engine::DataAsset {
public:
    using DataAsset::DataAsset;

    std::string idleEvent, aggressionEvent;
    std::string seeCinderjawEvent, seeBrawnoxEvent, seeGroltEvent, seeGlasshornEvent, seeZipwingEvent,
        seeVoltgritEvent, seeSablefinEvent;
    std::string combatEvent, thrumTranceEvent;
    std::string greetEmoteEvent, happyEmoteEvent, sadEmoteEvent, madEmoteEvent, questioningEmoteEvent,
        annoyedEmoteEvent, excitedEmoteEvent, huhEmoteEvent;
};
