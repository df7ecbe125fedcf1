/*
 * Keeps the mission log and moves its entries between not started, in progress and complete. The
 * operations on a mission share a pattern: refuse null, give the mission if the log lacks it,
 * change its entry, announce the change through an event and authored triggers, and redraw the
 * markers. Spawned templates and triggers can change the log, so entries are found again by
 * mission after such calls. The selection is kept beside the log and is locked while a main or
 * side mission runs. Saves are delayed, and a return to the menu cancels pending ones through a
 * generation number.
 */
#include "story/missions/missions.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/transform.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/localisation/lingva.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/extension_functions.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "progression/economy/achievement_sender.h"
#include "progression/saving/saving.h"
#include "story/missions/waypoints.h"
#include "ui/hud/minimap.h"
#include "ui/menus/map_marker.h"
#include "world/streaming/region_loading.h"

engine::ManagerState<Missions::State> Missions::state;

namespace {
// Hooks the listeners up before a scene loads, so that mission events raised by the scene's own
// objects are already heard.
const engine::StartupHook kStartup(engine::StartupPhase::BeforeSceneLoad, "Missions.AddListeners",
                                   &Missions::AddListeners);

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using MissionState = Missions::MissionState;
using Corvo::OpenWorld::RegionLoading::RegionLoading;

// The world scene the players are sent back to when they leave a mission.
constexpr const char* kOverworldScene = "Overworld";

bool InOverworld() {
    return RegionLoading::currentRegionScene() == kOverworldScene;
}

// Returns true when the caller has to stop; the message names the operation, which tells which
// call passed no mission.
bool RefuseNoMission(const MissionData* mission, const char* operation) {
    if (mission) return false;
    engine::Log::Error("Missions: {} was called with no mission; nothing changes.", operation);
    return true;
}

// The bounds check shared by the goal queries. With 3 goals, 0 to 2 pass, while -1 and 3 are
// logged and give null, which the caller turns into its own neutral answer. The sign is tested
// before the cast, since -1 would become a huge size_t.
const MissionStepData::MissionGoal* Goal(const MissionStepData* step, int index, const char* query) {
    if (step && index >= 0 && static_cast<size_t>(index) < step->goals.size())
        return &step->goals[static_cast<size_t>(index)];
    engine::Log::Error(
        "Missions: {} asked for goal {} of step \"{}\", which has {} goals; the neutral answer is given.",
        query, index, step ? step->name() : std::string("none"), step ? step->goals.size() : 0);
    return nullptr;
}
}  // namespace

// ---- Look-ups ------------------------------------------------------------------------------------

int Missions::FindEntry(const MissionData* mission) {
    // Look-ups by mission go through this linear search. A null mission gives -1, even when an
    // entry's reference is empty and would compare equal to it.
    const std::vector<MissionLogEntry>& log = state->_missionLog;
    for (size_t i = 0; i < log.size(); ++i)
        if (mission && log[i].missionData.Get() == mission) return static_cast<int>(i);
    return -1;
}

Missions::MissionLogEntry* Missions::GetMissionLogEntry(const MissionData* mission) {
    // The pointer leads straight into the vector and is good only until the log is inserted into,
    // erased from or replaced. Callers fetch it again after anything that may do so.
    const int index = FindEntry(mission);
    return index < 0 ? nullptr : &state->_missionLog[static_cast<size_t>(index)];
}

void Missions::SetMissionNotNew(const MissionData* mission) {
    if (MissionLogEntry* entry = GetMissionLogEntry(mission)) entry->isNew = false;
}

bool Missions::InMission() {
    // Activities are passed over, so one can run beside a main or side mission without locking the
    // selection.
    return std::any_of(state->_missionLog.begin(), state->_missionLog.end(),
                       [](const MissionLogEntry& entry) {
                           const MissionData* mission = entry.missionData.Get();
                           return mission && entry.missionState == MissionState::InProgress &&
                                  mission->missionType != MissionType::Passive;
                       });
}

// ---- Give and start ------------------------------------------------------------------------------

void Missions::GiveMission(MissionData* mission) {
    // A mission already in the log is left alone whatever its state, which lets start, complete,
    // quit and fail call this first without making a duplicate.
    if (RefuseNoMission(mission, "GiveMission") || FindEntry(mission) >= 0) return;
    MissionLogEntry entry;
    entry.missionData = mission;
    // The newest mission goes to the front and moves the others back one place, so an index or
    // entry pointer taken earlier no longer fits.
    state->_missionLog.insert(state->_missionLog.begin(), std::move(entry));
    state->_missionGiveEvent.Invoke(mission);
    GameEventManager::Execute(mission->eventsOnGive);
    UpdateMapMarker();
    // An activity is not selected on arrival, and no save is asked for if it arrives during a main
    // or side mission. Another kind of mission becomes the selection if there is none, unless a
    // running mission locks it.
    if (mission->missionType == MissionType::Passive) {
        if (InMission()) return;
    } else if (!selectedMission()) {
        SetSelectedMission(mission);
    }
    TriggerSave();
}

// The root is the mission's template or, without one, an empty object named after the mission;
// either way it ends up with a MissionInstance. Nothing here links the result to the log, so the
// caller must store it in the entry.
MissionInstance* Missions::SpawnInstance(MissionData& mission) {
    engine::GameObject* root = nullptr;
    if (const engine::Prefab* prefab = mission.missionPrefab.Get()) root = engine::Instantiate(*prefab);
    // A mission made of steps alone still needs a parent for them.
    if (!root) root = engine::GameObject::Create(mission.name());
    MissionInstance* instance = root->GetComponent<MissionInstance>();
    if (!instance) {
        if (mission.missionPrefab.Get())
            engine::Log::Warning(
                "Missions: the template of mission \"{}\" has no MissionInstance at its root; one is added "
                "so that "
                "its steps can run.",
                mission.name());
        instance = root->AddComponent<MissionInstance>();
    }
    instance->Initialize(&mission);
    return instance;
}

void Missions::StartMission(MissionData* mission) {
    if (RefuseNoMission(mission, "StartMission")) return;
    GiveMission(mission);
    MissionLogEntry* entry = GetMissionLogEntry(mission);
    // A mission that is running or complete fails this test, so a repeated start spawns no second
    // instance and runs no start triggers.
    if (entry && entry->missionState == MissionState::NotStarted) {
        // The selection is cleared while this mission is still not started, because
        // SetSelectedMission returns at once when a main or side mission is in progress. Its event
        // may move the log, hence the new look-up.
        if (selectedMission()) {
            SetSelectedMission(nullptr);
            entry = GetMissionLogEntry(mission);
        }
        if (entry) {
            // Set before the spawn, so the template's wake-up and the start triggers find the
            // mission running, and a nested start of it stops at the state test above.
            entry->missionState = MissionState::InProgress;
            entry->isNew = false;
            // The template's wake-up is authored content that may give or clear missions, moving the
            // log's entries: the entry is found again after it.
            MissionInstance* instance = SpawnInstance(*mission);
            entry = GetMissionLogEntry(mission);
            // No entry holds the new instance yet, so clearing or quitting could not have removed
            // it; it has to be destroyed directly.
            if (!entry) {
                engine::Log::Warning(
                    "Missions: mission \"{}\" left the log while its template woke; its instance is removed.",
                    mission->name());
                engine::Destroy(&instance->gameObject());
                UpdateMapMarker();
                return;
            }
            // The instance must be in the entry before the first step is set, since SetMissionStep
            // considers only entries that have one.
            entry->missionInstance = instance;
            state->_missionStartEvent.Invoke(mission);
            GameEventManager::Execute(mission->eventsOnStart);
            if (!mission->missionSteps.empty()) {
                if (MissionStepData* first = mission->missionSteps.front().Get())
                    SetMissionStep(first);
                else
                    engine::Log::Warning(
                        "Missions: the first step of mission \"{}\" is missing; it runs without one.",
                        mission->name());
            }
            // The custom value serves as a once-only flag: at 0 it lets the activity tutorial
            // through and becomes 1, so later activities don't show it again.
            if (mission->missionType == MissionType::Passive &&
                CustomValues::GetCustomValue("Tutorial.PassiveMissions") == 0) {
                CustomValues::SetCustomValue("Tutorial.PassiveMissions", 1);
                if (const GlobalReferences* globals = GlobalReferences::instance())
                    globals->passiveMissionTutorialPopupTrigger.Trigger(true);
            }
        }
    }
    UpdateMapMarker();
}

void Missions::SetMissionStep(MissionStepData* step) {
    if (!step) {
        engine::Log::Warning("Missions: SetMissionStep was called with no step; nothing changes.");
        return;
    }
    // The first running mission in log order that owns the step.
    MissionInstance* instance = nullptr;
    MissionData* owner = nullptr;
    for (const MissionLogEntry& entry : state->_missionLog) {
        MissionData* mission = entry.missionData.Get();
        // Without an instance there is nothing to spawn the step's template under, so the entry is
        // passed over even if its mission lists the step.
        if (!mission || !entry.missionInstance.Get()) continue;
        const auto& steps = mission->missionSteps;
        if (std::any_of(steps.begin(), steps.end(), [step](const auto& s) { return s.Get() == step; })) {
            instance = entry.missionInstance.Get();
            owner = mission;
            break;
        }
    }
    if (!instance) {
        engine::Log::Warning("Missions: step \"{}\" belongs to no running mission; it is not set.",
                             step->name());
        return;
    }
    // The list can't be empty here, as the owner was chosen for containing the step. The first
    // step raises no step event; on a normal start the start event has just been raised.
    const bool first = owner->missionSteps.front().Get() == step;
    instance->SetCurrentStep(step);
    if (!first) state->_missionSetStepEvent.Invoke(step);
}

// ---- Complete, quit and fail ---------------------------------------------------------------------

void Missions::DestroyInstance(MissionLogEntry& entry) {
    // The reference is cleared as well, so SetMissionStep stops treating the entry as running,
    // whenever the object itself goes.
    if (MissionInstance* instance = entry.missionInstance.Get()) engine::Destroy(&instance->gameObject());
    entry.missionInstance = nullptr;
}

void Missions::DropSelectionWaypoint() {
    // Removal comes before the reset, while the shared pointer still gives the address to look
    // for.
    if (state->_selectedMissionWaypoint) Waypoints::RemoveWaypoint(state->_selectedMissionWaypoint.get());
    state->_selectedMissionWaypoint.reset();
}

void Missions::CompleteMission(MissionData* mission) {
    if (RefuseNoMission(mission, "CompleteMission")) return;
    // A mission completed outright still goes through giving, so its give event and triggers run
    // first.
    GiveMission(mission);
    // Cleared by hand, because SetSelectedMission changes nothing while a main or side mission is
    // running.
    if (selectedMission() == mission) {
        DropSelectionWaypoint();
        state->_selectedMission = nullptr;
    }
    const int index = FindEntry(mission);
    // A mission already complete is left as it is, so its triggers, achievement progress and save
    // request don't repeat.
    if (index >= 0 && state->_missionLog[static_cast<size_t>(index)].missionState != MissionState::Complete) {
        std::vector<MissionLogEntry>& log = state->_missionLog;
        // The entry is moved out, changed and appended at the end: with A, B and C in the log,
        // completing A gives B, C, A.
        MissionLogEntry entry = std::move(log[static_cast<size_t>(index)]);
        log.erase(log.begin() + index);
        entry.missionState = MissionState::Complete;
        entry.isNew = false;
        DestroyInstance(entry);
        // Back in the log before the triggers run, so they find the mission complete and InMission
        // no longer counts it.
        log.push_back(std::move(entry));
        GameEventManager::Execute(mission->eventsOnComplete);
        if (mission->missionType == MissionType::Side) AchievementSender().Send("20", 1);
        state->_missionCompleteEvent.Invoke(mission);
        // An activity that ends during a main or side mission asks for no save; in the other cases
        // one is requested.
        if (!(mission->missionType == MissionType::Passive && InMission())) TriggerSave();
    }
    UpdateMapMarker();
}

// Quit and fail both end with this, even when the mission was not running. Only the lead player is
// handled, and nothing happens without one or without the behaviour.
void Missions::EnableLeadPlayerForms() {
    Actor* lead = Actor_Player::leadPlayer();
    if (!lead) return;
    if (Actor_Transformation* transformation = lead->GetBehaviour<Actor_Transformation>())
        transformation->EnableAllAliens();
}

void Missions::TeleportPlayersTo(const PositionData* returnPoint) {
    // Without a return point the players stay where they are. With one at (10, 0, 5) and angle 0
    // the target is (11, 0, 5).
    if (!returnPoint) return;
    // A step off the point itself (one metre along the direction of its angle, measured from +x), so
    // that the players do not land on what stands at the mission's place.
    const engine::Vector3 target =
        returnPoint->position +
        Corvo::Common::Utility::ExtensionFunctions::AngleToVector3Direction(returnPoint->angle);
    // By handle: a teleport's call-outs may add or remove players while this walks them.
    const std::vector<engine::Ref<Actor>> players = Actor_Player::players();
    for (const engine::Ref<Actor>& held : players)
        if (Actor* player = held.Get())
            if (Actor_Teleport* teleport = player->GetBehaviour<Actor_Teleport>())
                teleport->Teleport(target, returnPoint->angle, false, true);
}

void Missions::QuitMission(MissionData* mission) {
    if (RefuseNoMission(mission, "QuitMission")) return;
    GiveMission(mission);
    MissionLogEntry* entry = GetMissionLogEntry(mission);
    if (entry && entry->missionState == MissionState::InProgress) {
        // Back to not started before the selection is cleared: while a main or side mission counts
        // as in progress, SetSelectedMission would return without doing so.
        entry->missionState = MissionState::NotStarted;
        entry->isNew = false;
        DestroyInstance(*entry);
        // From here on the entry pointer is not used again, as the events and triggers may move
        // the log.
        SetSelectedMission(nullptr);
        state->_missionQuitEvent.Invoke(mission);
        GameEventManager::Execute(mission->eventsOnQuit);
        // The override wins; otherwise the mission's waypoint position serves, and that may be
        // missing too.
        PositionData* returnPoint = mission->overrideQuitPosition.Get();
        if (!returnPoint) returnPoint = mission->missionWaypointPosition.Get();
        // In the overworld a teleport is enough. From another region the scene is changed, and the
        // return point is handed to that change.
        if (InOverworld())
            TeleportPlayersTo(returnPoint);
        else
            RegionLoading::ChangeToScene(kOverworldScene, returnPoint);
    }
    UpdateMapMarker();
    EnableLeadPlayerForms();
}

// Follows QuitMission with these differences: the selection is not touched, the fail event
// replaces the quit event, and overrideQuitPosition is not read. The triggers in eventsOnQuit
// serve both.
void Missions::FailMission(MissionData* mission) {
    if (RefuseNoMission(mission, "FailMission")) return;
    GiveMission(mission);
    MissionLogEntry* entry = GetMissionLogEntry(mission);
    if (entry && entry->missionState == MissionState::InProgress) {
        entry->missionState = MissionState::NotStarted;
        entry->isNew = false;
        DestroyInstance(*entry);
        state->_missionFailEvent.Invoke(mission);
        GameEventManager::Execute(mission->eventsOnQuit);
        // Inside the overworld the players stay where the mission failed them.
        if (!InOverworld())
            RegionLoading::ChangeToScene(kOverworldScene, mission->missionWaypointPosition.Get());
    }
    UpdateMapMarker();
    EnableLeadPlayerForms();
}

void Missions::QuitCurrentMission() {
    // With no main or side mission running, the request only clears the selection; a running
    // activity goes on.
    if (!InMission()) {
        SetSelectedMission(nullptr);
        return;
    }
    for (const MissionLogEntry& entry : state->_missionLog) {
        MissionData* mission = entry.missionData.Get();
        if (mission && entry.missionState == MissionState::InProgress &&
            mission->missionType != MissionType::Passive) {
            // The return right after this call matters, as quitting may change the log this loop
            // is walking. One mission is quit per call: the first match in log order.
            QuitMission(mission);
            return;
        }
    }
}

// ---- Selection and markers -----------------------------------------------------------------------

void Missions::SetSelectedMission(MissionData* mission) {
    // A main or side mission in progress locks the selection, even against clearing it. Start,
    // quit and complete order their steps around this rule.
    if (InMission()) return;
    // A null mission finds no entry and passes the tests below, which makes null the way to clear
    // the selection.
    const MissionLogEntry* entry = GetMissionLogEntry(mission);
    if (entry && entry->missionState == MissionState::Complete) return;
    // A main or side mission can be selected without being in the log; an activity can't.
    if (mission && !entry && mission->missionType == MissionType::Passive) {
        engine::Log::Warning(
            "Missions: the activity \"{}\" is not in the mission log, so it can't be selected.",
            mission->name());
        return;
    }
    // Read now, because the event below may move the log and leave the entry pointer dangling.
    // Complete entries were turned away above, so this means in progress.
    const bool runningActivity = entry && entry->missionState != MissionState::NotStarted;
    state->_selectedMission = mission;
    state->_missionSetSelectedEvent.Invoke(mission);

    // Both kinds of marking are taken down, whichever the previous selection used, before the new
    // one is put up.
    if (engine::GameObject* previous = state->_selectedMissionInstance.Get()) engine::Destroy(previous);
    state->_selectedMissionInstance = nullptr;
    DropSelectionWaypoint();

    if (mission) {
        if (const engine::Prefab* prefab = mission->selectedMissionPrefab.Get()) {
            state->_selectedMissionInstance = engine::Instantiate(*prefab);
        } else if (const PositionData* position = mission->missionWaypointPosition.Get()) {
            auto waypoint = std::make_shared<Waypoint>(position->position);
            // Without the global references the waypoint keeps the sprites and gradient it was
            // constructed with.
            if (const GlobalReferences* globals = GlobalReferences::instance()) {
                switch (mission->missionType) {
                    case MissionType::Main:
                        waypoint->overrideSprite = globals->mainMissionWaypointSprite;
                        waypoint->overrideArrowSprite = globals->mainMissionArrowSprite;
                        waypoint->overrideVertexGradient = globals->mainMissionVertexGradient;
                        break;
                    case MissionType::Side:
                        waypoint->overrideSprite = globals->sideMissionWaypointSprite;
                        waypoint->overrideArrowSprite = globals->sideMissionArrowSprite;
                        waypoint->overrideVertexGradient = globals->sideMissionVertexGradient;
                        break;
                    case MissionType::Passive:
                        waypoint->overrideSprite = globals->activityMissionWaypointSprite;
                        waypoint->overrideArrowSprite = globals->activityMissionArrowSprite;
                        waypoint->overrideVertexGradient = globals->activityMissionVertexGradient;
                        break;
                }
            }
            state->_selectedMissionWaypoint = waypoint;
            // A running activity keeps its waypoint off the HUD.
            if (!(mission->missionType == MissionType::Passive && runningActivity))
                Waypoints::AddWaypoint(waypoint);
        }
    }
    UpdateMapMarker();
}

// Redraws from scratch: an entry with a position loses its markers on both maps and gets them back
// only if its mission is not started and is either selected or no activity. Repeated calls
// therefore don't pile up markers.
void Missions::UpdateMapMarker() {
    const GlobalReferences* globals = nullptr;
    // The look-up is made at most once, and only when a marker is to be drawn. The separate flag
    // keeps a null result from being asked for again.
    bool globalsLookedUp = false;
    for (MissionLogEntry& entry : state->_missionLog) {
        const MissionData* mission = entry.missionData.Get();
        const PositionData* position = mission ? mission->missionWaypointPosition.Get() : nullptr;
        if (!position) continue;
        MapMarker::RemoveMapMarker(entry.mapMarker.get());
        Minimap::RemoveMarker(entry.minimapMarker.get());
        // Tested after the removal, so a mission that was started or completed since the last
        // redraw loses its markers here.
        if (entry.missionState != MissionState::NotStarted) continue;
        const bool selected = mission == selectedMission();
        if (!selected && mission->missionType == MissionType::Passive) continue;
        if (!globalsLookedUp) {
            globals = GlobalReferences::instance();
            globalsLookedUp = true;
        }
        // Markers are made when first needed and reused afterwards. Position, scale and rotation
        // use are set this once; sprite, size and edge behaviour are refreshed below on each
        // redraw.
        if (!entry.mapMarker) {
            entry.mapMarker = std::make_shared<MapMarker>();
            entry.mapMarker->worldPosition = position->position;
            entry.mapMarker->useRotation = false;
            entry.minimapMarker = std::make_shared<MinimapMarker>();
            entry.minimapMarker->worldPosition = position->position;
            entry.minimapMarker->useRotation = false;
            entry.minimapMarker->stickToEdge = true;
            entry.minimapMarker->scale = 2;
        }
        engine::Ref<engine::Sprite> sprite;
        // The selected mission is drawn at size 50, the others at 25. Both branches write size and
        // edge behaviour, because a reused marker may still carry the values from before the
        // selection changed.
        if (selected) {
            if (globals)
                sprite = mission->missionType == MissionType::Main ? globals->mainMissionMapMarkerSprite
                         : mission->missionType == MissionType::Side
                             ? globals->sideMissionMapMarkerSprite
                             : globals->activityMissionMapMarkerSprite;
            entry.mapMarker->spriteSize = 50;
            entry.minimapMarker->stickToEdge = true;
        } else {
            if (globals) sprite = globals->missionNotStartedSprite;
            entry.mapMarker->spriteSize = 25;
            entry.minimapMarker->stickToEdge = false;
        }
        entry.mapMarker->sprite = sprite;
        entry.minimapMarker->sprite = sprite;
        MapMarker::AddMapMarker(entry.mapMarker);
        Minimap::AddMarker(entry.minimapMarker);
    }
}

// ---- Goals ---------------------------------------------------------------------------------------

bool Missions::IsGoalComplete(const MissionStepData* step, int goalIndex) {
    const MissionStepData::MissionGoal* goal = Goal(step, goalIndex, "IsGoalComplete");
    // Reaching the needed value is enough: with 5 needed, 4 is not complete, while 5 and 7 are.
    return goal && CustomValues::GetCustomValue(goal->customValueID) >= goal->valueNeeded;
}

int32_t Missions::GetGoalProgress(const MissionStepData* step, int goalIndex) {
    const MissionStepData::MissionGoal* goal = Goal(step, goalIndex, "GetGoalProgress");
    // The value is not capped at what the goal needs: 7 out of 5 comes back as 7.
    return goal ? CustomValues::GetCustomValue(goal->customValueID) : 0;
}

std::string Missions::GetGoalTooltip(const MissionStepData* step, int goalIndex) {
    const MissionStepData::MissionGoal* goal = Goal(step, goalIndex, "GetGoalTooltip");
    if (!goal) return {};
    std::string text = Corvo::Lingva::LingvaData::ToText(goal->uiTooltipLingva.Get());
    // A goal without a HUD line falls back to its description.
    if (text.empty()) text = Corvo::Lingva::LingvaData::ToText(goal->descriptionLingva.Get());
    if (Corvo::Lingva::Lingva::currentLanguage() == Corvo::Lingva::LingvaLanguage::Arabic)
        text = Corvo::Lingva::LingvaData::ReverseText(text);
    const int32_t value = CustomValues::GetCustomValue(goal->customValueID);
    // The text is authored and known only at run time, so fmt can't check it while compiling, and
    // a malformed placeholder throws here. As an example, "Wood {0}/{1}" with 3 of 5 gives "Wood
    // 3/5". The handler can read the step's name because a goal was found, so the step is not
    // null.
    try {
        return fmt::format(fmt::runtime(text), value, goal->valueNeeded);
    } catch (const fmt::format_error& error) {
        engine::Log::Error(
            "Missions: the HUD line \"{}\" of a goal of step \"{}\" is not a valid format ({}); it is shown "
            "unformatted.",
            text, step->name(), error.what());
        return text;
    }
}

Corvo::Lingva::LingvaData* Missions::GetGoalTooltipLingva(const MissionStepData* step, int goalIndex) {
    const MissionStepData::MissionGoal* goal = Goal(step, goalIndex, "GetGoalTooltipLingva");
    return goal ? goal->descriptionLingva.Get() : nullptr;
}

void Missions::UpdateStep(MissionStepData* step) {
    // Only raises the event; the log is neither read nor changed.
    state->_stepUpdatedEvent.Invoke(step);
}

// ---- Loading, clearing and saving ----------------------------------------------------------------

void Missions::ClearMissions() {
    // Takes down the instances, the selection and the markers before the entries that hold them.
    // No quit event or quit trigger runs: the missions are dropped, not quit.
    for (MissionLogEntry& entry : state->_missionLog) {
        if (!entry.missionInstance.Get()) continue;
        DestroyInstance(entry);
        UpdateMapMarker();
    }
    // Done by hand, since entries may still count as in progress here and SetSelectedMission would
    // then refuse. No selection event is raised.
    if (engine::GameObject* selection = state->_selectedMissionInstance.Get()) engine::Destroy(selection);
    state->_selectedMissionInstance = nullptr;
    DropSelectionWaypoint();
    // The markers go with their entries: a log loaded next would otherwise draw its missions twice.
    for (MissionLogEntry& entry : state->_missionLog) {
        MapMarker::RemoveMapMarker(entry.mapMarker.get());
        Minimap::RemoveMarker(entry.minimapMarker.get());
    }
    state->_missionLog.clear();
    state->_selectedMission = nullptr;
}

// Installs the loaded entries after filtering them, then spawns an instance for those in progress.
// Entries carry no step to resume, so a running mission begins again at its first one.
void Missions::ReplaceAllMissions(std::vector<MissionLogEntry> entries) {
    std::vector<MissionLogEntry> log;
    log.reserve(entries.size());
    for (MissionLogEntry& entry : entries) {
        const MissionData* mission = entry.missionData.Get();
        if (!mission) {
            engine::Log::Warning("Missions: a loaded log entry has no mission; it is dropped.");
            continue;
        }
        // A mission must be in the log only once, because look-ups stop at the first match and a
        // second entry would be out of reach. A loaded A, B, A becomes A, B.
        if (std::any_of(log.begin(), log.end(),
                        [mission](const auto& e) { return e.missionData.Get() == mission; })) {
            engine::Log::Warning(
                "Missions: the loaded log holds mission \"{}\" twice; the first entry is kept.",
                mission->name());
            continue;
        }
        log.push_back(std::move(entry));
    }
    // The whole log is in place before anything is spawned, so a template or trigger that asks
    // about another loaded mission finds it.
    state->_missionLog = std::move(log);
    // By mission, not by entry: a start trigger may change the log while this walks it.
    std::vector<engine::Ref<MissionData>> running;
    for (const MissionLogEntry& entry : state->_missionLog)
        if (entry.missionState == MissionState::InProgress) running.push_back(entry.missionData);
    for (const engine::Ref<MissionData>& held : running) {
        MissionData* mission = held.Get();
        const MissionLogEntry* entry = GetMissionLogEntry(mission);
        // The triggers of a mission handled earlier may have removed this entry or given it an
        // instance; spawning again would leave two.
        if (!entry || entry->missionInstance.Get()) continue;
        // As for a start: the template's wake-up may move the log's entries, so the entry is found
        // again after it, and the start triggers may destroy the instance.
        const engine::Ref<MissionInstance> instance = SpawnInstance(*mission);
        MissionLogEntry* spawnedFor = GetMissionLogEntry(mission);
        if (!spawnedFor) {
            engine::Log::Warning(
                "Missions: mission \"{}\" left the log while its template woke; its instance is removed.",
                mission->name());
            engine::Destroy(&instance->gameObject());
            continue;
        }
        spawnedFor->missionInstance = instance.Get();
        // The start triggers run again on a load, but the start event is not raised; listeners get
        // the one replaced event at the end instead.
        GameEventManager::Execute(mission->eventsOnStart);
        // The step is set on the instance directly, which raises no step event. The instance is
        // read again through its reference because the triggers just run may have destroyed it,
        // and a null first step leaves the mission without one.
        if (MissionInstance* live = instance.Get(); live && !mission->missionSteps.empty())
            live->SetCurrentStep(mission->missionSteps.front().Get());
    }
    state->_missionsReplacedEvent.Invoke();
}

void Missions::TriggerSave() {
    // The current generation is handed to the routine, which lets it tell later whether it still
    // belongs to the same game. Requests are not merged: each starts a routine of its own.
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(SaveAfterDelay(state->_saveGeneration));
}

engine::Routine Missions::SaveAfterDelay(uint64_t generation) {
    // A save asked for at generation 4 is dropped if a return to the menu raises the counter to 5
    // during this wait.
    co_await engine::WaitSeconds{kSaveDelay};
    // Once the return to the main menu has begun the managers are clearing the game: saving then would
    // write their emptied chunks over the game just left.
    if (generation != state->_saveGeneration || Quitting::returning()) co_return;
    Saving::SaveActiveSlot();
}

// ---- Designers' channels -------------------------------------------------------------------------

void Missions::AddListeners() {
    // Registered before the check for global references, so a return to the menu clears the
    // missions even when the designers' channels can't be hooked up.
    Quitting::quitToMenuEvent().AddListener(&Missions::QuitReceived);
    const GlobalReferences* globals = GlobalReferences::instance();
    if (!globals) return;
    GameEventManager::AddListener(globals->missionGiveEvent.Get(), &Missions::GiveReceived);
    GameEventManager::AddListener(globals->missionSetSelectedEvent.Get(), &Missions::SetSelectedReceived);
    GameEventManager::AddListener(globals->missionStartEvent.Get(), &Missions::StartReceived);
    GameEventManager::AddListener(globals->missionSetStepEvent.Get(), &Missions::SetStepReceived);
    GameEventManager::AddListener(globals->missionCompleteEvent.Get(), &Missions::CompleteReceived);
    GameEventManager::AddListener(globals->missionQuitEvent.Get(), &Missions::QuitReceivedEvent);
    GameEventManager::AddListener(globals->missionQuitCurrentEvent.Get(), &Missions::QuitCurrentReceived);
}

void Missions::QuitReceived() {
    // Raised before the log is emptied, so saves already waiting no longer match and can't store
    // the cleared log.
    ++state->_saveGeneration;
    ClearMissions();
}

void Missions::GiveReceived(const GameEventInfo& info) {
    // An event without a mission is ignored here and doesn't reach the error in RefuseNoMission.
    if (MissionData* mission = info.GetObject<MissionData>("Mission")) GiveMission(mission);
}
void Missions::SetSelectedReceived(const GameEventInfo& info) {
    // Unlike in the other handlers, null is passed on: an event without a mission clears the
    // selection.
    SetSelectedMission(info.GetObject<MissionData>("Mission"));
}
void Missions::StartReceived(const GameEventInfo& info) {
    if (MissionData* mission = info.GetObject<MissionData>("Mission")) StartMission(mission);
}
void Missions::SetStepReceived(const GameEventInfo& info) {
    if (MissionStepData* step = info.GetObject<MissionStepData>("MissionStep")) SetMissionStep(step);
}
void Missions::CompleteReceived(const GameEventInfo& info) {
    if (MissionData* mission = info.GetObject<MissionData>("Mission")) CompleteMission(mission);
}
void Missions::QuitReceivedEvent(const GameEventInfo& info) {
    if (MissionData* mission = info.GetObject<MissionData>("Mission")) QuitMission(mission);
}
// The payload is not read, since the mission to quit is looked up in the log.
void Missions::QuitCurrentReceived(const GameEventInfo&) {
    QuitCurrentMission();
}
