#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/localisation/lingva_data.h"

// One step of a mission, authored as a data asset: what the players must reach, the scene logic
// spawned while the step runs and the triggers run when it begins.
class MissionStepData : public engine::DataAsset {
public:
    // One goal of the step: met when the custom value `customValueID` is at least `valueNeeded`.
    struct MissionGoal {
        std::string description;
        engine::Ref<Corvo::Lingva::LingvaData> descriptionLingva;
        std::string uiTooltip;
        engine::Ref<Corvo::Lingva::LingvaData> uiTooltipLingva;  // the HUD line; {0} value, {1} needed
        std::string customValueID;
        int32_t valueNeeded = 0;

        Corvo::Lingva::LingvaData* GetDescription() const { return descriptionLingva.Get(); }
        Corvo::Lingva::LingvaData* GetUITooltip() const { return uiTooltipLingva.Get(); }
    };

    explicit MissionStepData(std::string name = {}) : DataAsset(std::move(name)) {}

    std::vector<MissionGoal> goals;
    engine::Ref<engine::Prefab>
        missionStepPrefab;  // spawned under the mission's instance; carries a MissionStepInstance
    Corvo::Common::GameEvents::GameEventTriggerList triggersOnBeginStep;
};
