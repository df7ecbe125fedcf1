#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/position_data.h"
#include "story/missions/mission_step_data.h"

namespace engine {
class RichTextLabel;
}

// A Passive mission is an activity: it never counts as being in a mission.
enum class MissionType { Main = 0, Side = 1, Passive = 2 };

// One mission, authored as a data asset. The log (Missions) reads it; nothing writes it at run time.
class MissionData : public engine::DataAsset {
public:
    enum class MissionZone { Neutral = 0, Forest = 1, Mountain = 2, City = 3, Tutorial = 4 };

    explicit MissionData(std::string name = {}, MissionType type = MissionType::Main)
        : DataAsset(std::move(name)), missionType(type) {}

    // ---- Text -------------------------------------------------------------------------------------
    Corvo::Lingva::LingvaData* GetMissionName() const { return missionNameLingva.Get(); }
    // Writes the localised description into `label` laid out for the current language (right to left
    // in Arabic), or the plain `description` without a localised one; gives the label back.
    engine::RichTextLabel& GetMissionDescription(engine::RichTextLabel& label) const;

    MissionType missionType = MissionType::Main;
    MissionZone missionZone = MissionZone::Neutral;  // for grouping by region; the log never reads it
    std::string missionName;
    engine::Ref<Corvo::Lingva::LingvaData> missionNameLingva;
    std::string description;
    engine::Ref<Corvo::Lingva::LingvaData> descriptionLingva;
    engine::Ref<engine::Prefab> missionPrefab;  // spawned on start; its root carries a MissionInstance
    engine::Ref<engine::Prefab> selectedMissionPrefab;       // spawned while selected, instead of a waypoint
    engine::Ref<PositionData> missionWaypointPosition;       // markers, waypoint, return point; optional
    engine::Ref<PositionData> overrideQuitPosition;          // the return point after a quit, when set
    std::vector<engine::Ref<MissionStepData>> missionSteps;  // the first is set on start
    Corvo::Common::GameEvents::GameEventTriggerList eventsOnGive, eventsOnStart, eventsOnComplete,
        eventsOnQuit;     // eventsOnQuit also runs on fail
    bool canQuit = true;  // the pause menu offers quitting while it is set and the mission runs
};
