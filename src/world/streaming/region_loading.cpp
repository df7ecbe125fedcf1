#include "world/streaming/region_loading.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/memory.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/camera/camera_fade_ui.h"
#include "progression/saving/actor_saving.h"
#include "progression/saving/event_receiver_saving.h"
#include "progression/saving/load_slot_receiver.h"
#include "progression/saving/saving.h"

namespace Corvo::OpenWorld::RegionLoading {

engine::ManagerState<RegionLoading::State> RegionLoading::state;

namespace {

using Common::GameEvents::GameEventInfo;
using Common::GameEvents::GameEventManager;
using Common::GameEvents::GameEventTrigger;
using Common::Utility::CoroutineRunner;

const engine::StartupHook kInitialize(engine::StartupPhase::AfterSceneLoad, "RegionLoading.Initialize",
                                      &RegionLoading::Initialize);

bool RegionsBusy() {
    return !RegionLoading::regionsCurrentlyLoading().empty();
}

bool SavedChunksLoaded() {
    return Actor_Saving::hasLoadedSaveData() && EventReceiver_Saving::hasLoadedSaveData();
}

// A standard trigger of the global references, with its authored delay; none without the asset.
void Fire(GameEventTrigger GlobalReferences::*trigger) {
    if (const GlobalReferences* globals = GlobalReferences::instance()) (globals->*trigger).Trigger(true);
}

}  // namespace

void RegionLoading::Initialize() {
    const GlobalReferences* globals = GlobalReferences::instance();
    if (!globals || !globals->changeSceneEvent) return;
    GameEventManager::AddListener(globals->changeSceneEvent.Get(), &RegionLoading::ReceivedSceneChangeEvent);
}

void RegionLoading::ReceivedSceneChangeEvent(const GameEventInfo& payload) {
    PositionData* position = nullptr;
    if (payload.HasObject("NewPosition")) {
        engine::Object* object = payload.GetObject("NewPosition");
        position = dynamic_cast<PositionData*>(object);
        if (object && !position) {
            engine::Log::Error(
                "RegionLoading: the scene change to \"{}\" names \"{}\" as its new position, which is not a "
                "position asset; no change starts.",
                payload.GetString("SceneName"), object->name());
            return;
        }
    }
    ChangeToScene(payload.GetString("SceneName"), position);
}

void RegionLoading::ChangeToScene(std::string sceneName, PositionData* position) {
    SceneChange change{std::move(sceneName), engine::Ref<PositionData>(position)};
    // Two changes at once would switch region joining, the pause and the fades out of turn.
    if (state->_changingScenes) {
        engine::Log::Message("RegionLoading: the change to \"{}\" waits until the running change has ended.",
                             change.sceneName);
        state->_waitingChanges.push_back(std::move(change));
        return;
    }
    StartChange(std::move(change));
}

void RegionLoading::StartChange(SceneChange change) {
    state->_changingScenes = true;
    state->_changeToSceneRoutine = CoroutineRunner::RunCoroutine(ChangeToSceneRoutine(std::move(change)));
}

engine::Routine RegionLoading::ChangeToSceneRoutine(SceneChange change) {
    co_await engine::NextFrame{};

    // The game is held paused and the screen black (but for the loading screen) until the end.
    Fire(&GlobalReferences::pauseGameTrigger);
    Fire(&GlobalReferences::fadeToBlackTrigger);
    co_await engine::WaitRealSeconds{1};

    CameraFadeUI* overlay = CameraFadeUI::instance();
    const bool loadingScreen = overlay && overlay->canUseLoadingScreen();
    if (loadingScreen) {
        Fire(&GlobalReferences::fadeFromBlackTrigger);  // lifted, so that the loading screen is seen
        overlay->EnableRandomLoadingScreen();
        co_await engine::WaitRealSeconds{0.5f};
    }

    // No region of the old world may be left half loaded when its scene goes.
    state->_loadRegions = false;
    co_await engine::NextFrame{};
    co_await engine::WaitWhileTrue(&RegionsBusy);
    co_await engine::NextFrame{};

    Common::Utility::SceneTransitionRequest request;
    request.unloadScenes = {state->_currentRegionScene};
    if (!change.sceneName.empty()) request.loadScenes = {change.sceneName};
    Common::Utility::SceneTransition::Transition(std::move(request));
    co_await engine::NextFrame{};
    co_await engine::WaitWhileTrue(&Common::Utility::SceneTransition::transitioning);
    co_await engine::NextFrame{};
    Memory::BeginUnloadUnusedAssets();
    co_await engine::NextFrame{};

    if (PositionData* position = change.position.Get()) {
        if (const GlobalReferences* globals = GlobalReferences::instance();
            globals && globals->teleportPlayerToPositionEvent) {
            GameEventInfo payload;
            payload.PutObject("Position", position);
            GameEventManager::Invoke(globals->teleportPlayerToPositionEvent.Get(), payload);
        }
    }
    state->_currentRegionScene = change.sceneName;

    if (LoadSlotReceiver::useSlot()) {
        Saving::LoadActiveSlot();
        engine::Log::Message(
            "RegionLoading: waiting up to {} seconds for the saved player and custom-value chunks.",
            kSaveWaitSeconds);
        auto givenUp = std::make_shared<bool>(false);
        const engine::RoutineHandle timer =
            CoroutineRunner::RunCoroutine(Wait(kSaveWaitSeconds, [givenUp] { *givenUp = true; }));
        engine::WaitUntil arrived{[givenUp] { return *givenUp || SavedChunksLoaded(); }};
        co_await std::move(arrived);
        CoroutineRunner::StopCoroutine(timer);
        if (SavedChunksLoaded()) {
            engine::Log::Message("RegionLoading: the saved chunks have loaded.");
        } else {
            // Playing on is fine; saving the fresh state over the chunks that never came is not.
            engine::Log::Error(
                "RegionLoading: the saved chunks did not load within {} seconds; the game goes on, and the "
                "chunks that did not load are not saved until they do.",
                kSaveWaitSeconds);
            Saving::ReportChunksNotLoaded();
        }
        LoadSlotReceiver::SetUseSlot(false);
    }

    state->_loadRegions = true;
    co_await engine::NextFrame{};
    // Covers both the old world's regions going out and the new world's coming in.
    co_await engine::WaitWhileTrue(&RegionsBusy);
    co_await engine::NextFrame{};
    Memory::BeginUnloadUnusedAssets();
    co_await engine::NextFrame{};

    if (loadingScreen) {
        co_await engine::WaitRealSeconds{4};  // the loading screen stays up at least this long
        Fire(&GlobalReferences::fadeToBlackTrigger);
        co_await engine::WaitRealSeconds{1};
        if (CameraFadeUI* current = CameraFadeUI::instance()) current->DisableLoadingScreen();
    } else if (CameraFadeUI* current = CameraFadeUI::instance()) {
        // The first change after start-up is already behind the title's own fade; every later one
        // shows a loading screen.
        current->SetCanUseLoadingScreen(true);
    }

    Fire(&GlobalReferences::unpauseGameTrigger);
    co_await engine::WaitRealSeconds{0.5f};
    Fire(&GlobalReferences::fadeFromBlackTrigger);

    state->_changeToSceneRoutine = {};
    state->_changingScenes = false;
    if (!state->_waitingChanges.empty()) {
        SceneChange next = std::move(state->_waitingChanges.front());
        state->_waitingChanges.pop_front();
        StartChange(std::move(next));
    }
}

engine::Routine RegionLoading::Wait(float seconds, std::function<void()> callback) {
    co_await engine::WaitRealSeconds{seconds};
    if (callback) callback();
}

void RegionLoading::UnloadAllScenes() {
    state->_unloadingAllScenes = true;
    state->_unloadAllScenesRoutine = CoroutineRunner::RunCoroutine(UnloadAllScenesRoutine());
}

engine::Routine RegionLoading::UnloadAllScenesRoutine() {
    co_await engine::WaitWhileTrue(&changingScenes);
    co_await engine::NextFrame{};

    // The regions' own sub-scenes go with the world scene: their agents drop them once the
    // footprints are gone, and each drop unloads that region.
    Common::Utility::SceneTransitionRequest request;
    request.unloadScenes = {state->_currentRegionScene};
    Common::Utility::SceneTransition::Transition(std::move(request));
    state->_unloadAllScenesRoutine = {};
    state->_unloadingAllScenes = false;
}

}  // namespace Corvo::OpenWorld::RegionLoading
