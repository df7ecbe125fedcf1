#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/sprite.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "progression/economy/achievement_database.h"
#include "progression/saving/event_receiver_saving.h"
#include "progression/saving/save_system_fixture.h"
#include "progression/saving/saving.h"
#include "story/missions/mission_database.h"
#include "story/missions/mission_step_instance.h"
#include "story/missions/missions.h"

namespace missions_test {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using MissionState = Missions::MissionState;

// Full chunk ids as the save system broadcasts them.
inline const std::string kMissionsChunk = "saving.slot1.missions";
inline const std::string kCustomValuesChunk = "saving.slot1.customValues";
// A whole-slot save: every chunk of the slot in its list order (the receiver's two, here).
inline const std::vector<std::string> kSlotSave = {kCustomValuesChunk, kMissionsChunk};
// The receiver's save on a give or a completion: the missions, then the custom values.
inline const std::vector<std::string> kChunkSave = {kMissionsChunk, kCustomValuesChunk};

// The mission log over a live save system: the shared references with the mission channels and
// art, a mission database, the achievement table with "20", and the game scene's saving receiver.
// Every full chunk id the save system is asked to write is kept in `saves`, in order.
class MissionsTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        for (GlobalReferences::Event* channel :
             {&globals->missionGiveEvent, &globals->missionSetSelectedEvent, &globals->missionStartEvent,
              &globals->missionSetStepEvent, &globals->missionCompleteEvent, &globals->missionQuitEvent,
              &globals->missionQuitCurrentEvent, &globals->progressAchievementEvent})
            *channel = engine::Assets::Create<GameEventData>("Channel");
        popupEvent = engine::Assets::Create<GameEventData>("PassivePopup");
        globals->passiveMissionTutorialPopupTrigger = GameEventTrigger(popupEvent);
        globals->mainMissionMapMarkerSprite = Sprite("MainMap");
        globals->sideMissionMapMarkerSprite = Sprite("SideMap");
        globals->activityMissionMapMarkerSprite = Sprite("ActivityMap");
        globals->mainMissionWaypointSprite = Sprite("MainWaypoint");
        globals->sideMissionWaypointSprite = Sprite("SideWaypoint");
        globals->activityMissionWaypointSprite = Sprite("ActivityWaypoint");
        globals->mainMissionArrowSprite = Sprite("MainArrow");
        globals->sideMissionArrowSprite = Sprite("SideArrow");
        globals->activityMissionArrowSprite = Sprite("ActivityArrow");
        globals->missionNotStartedSprite = Sprite("NotStarted");
        database = engine::Assets::Create<MissionDatabase>("MissionDatabase");
        auto* achievements = engine::Assets::Create<AchievementDatabase>("AchievementDatabase");
        sideMissionAchievement = engine::Assets::Create<AchievementData>("SideMissions", "20");
        achievements->databaseEntries.push_back(sideMissionAchievement);

        StartAndActivate();
        Missions::AddListeners();
        receiver = engine::GameObject::Create("Game")->AddComponent<EventReceiver_Saving>();
        StepFrames(1);  // the receiver starts and hears the log
        Saving::saveEvent().AddListener(Corvo::Common::Utility::Listener<std::string>(
            [this](const std::string& id) { saves.push_back(id); }));
        GameEventManager::AddListener(popupEvent,
                                      GameEventManager::Handler([this](const GameEventInfo&) { ++popups; }));
        GameEventManager::AddListener(globals->progressAchievementEvent.Get(),
                                      GameEventManager::Handler([this](const GameEventInfo& info) {
                                          if (info.GetObject("AchievementData") == sideMissionAchievement)
                                              achievementAmounts.push_back(info.GetInt("Amount"));
                                      }));
    }

    static engine::Ref<engine::Sprite> Sprite(const char* name) {
        return engine::Assets::Create<engine::Sprite>(name);
    }

    // A mission listed in the database under its name, with a waypoint position, `steps` steps (each
    // spawning a step template and counting its begin triggers in `stepBegins`) and a template.
    MissionData* Mission(const std::string& name, MissionType type = MissionType::Main, int steps = 2,
                         bool waypoint = true) {
        auto* mission = engine::Assets::Create<MissionData>(name, type);
        if (waypoint)
            mission->missionWaypointPosition =
                engine::Assets::Create<PositionData>(name + "Place", engine::Vector3(3, 0, 4));
        mission->missionPrefab = engine::Assets::Create<engine::Prefab>(
            name + "Template", [](engine::GameObject& root) { root.AddComponent<MissionInstance>(); });
        for (int i = 0; i < steps; ++i) {
            auto* step = engine::Assets::Create<MissionStepData>(name + "Step" + std::to_string(i));
            step->missionStepPrefab = engine::Assets::Create<engine::Prefab>(
                step->name() + "Template",
                [](engine::GameObject& root) { root.AddComponent<MissionStepInstance>(); });
            step->triggersOnBeginStep.push_back(GameEventTrigger(CountingEvent(step->name())));
            mission->missionSteps.push_back(step);
        }
        database->databaseEntries.push_back({name, mission});
        return mission;
    }

    // A game event whose raises count under `name` in `raised`.
    GameEventData* CountingEvent(const std::string& name) {
        auto* event = engine::Assets::Create<GameEventData>(name);
        GameEventManager::AddListener(
            event, GameEventManager::Handler([this, name](const GameEventInfo&) { raised.push_back(name); }));
        return event;
    }

    std::vector<MissionData*> LogOrder() const {
        std::vector<MissionData*> order;
        for (const auto& entry : Missions::missionLog()) order.push_back(entry.missionData.Get());
        return order;
    }
    MissionState StateOf(const MissionData* mission) const {
        return Missions::GetMissionLogEntry(mission)->missionState;
    }
    GlobalReferences* globals = nullptr;
    MissionDatabase* database = nullptr;
    AchievementData* sideMissionAchievement = nullptr;
    GameEventData* popupEvent = nullptr;
    EventReceiver_Saving* receiver = nullptr;
    std::vector<std::string> saves;
    std::vector<std::string> raised;
    std::vector<int32_t> achievementAmounts;
    int popups = 0;
};

}  // namespace missions_test
