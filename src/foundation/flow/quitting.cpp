/*
 * Runs the return to the main menu as one routine of fades, scene changes and waits. The shared
 * quit event passes a gate, opened when the splash scene unloads, and reaches a start that lets
 * one routine run at a time. That routine moves on only when the region loader and the scene queue
 * report themselves idle, and it raises its own event once the scene queue is done.
 */
#include "foundation/flow/quitting.h"

#include <string>

#include "engine/core/log.h"
#include "engine/runtime/startup.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "ui/frontend/main_menu.h"
#include "world/streaming/region_loading.h"

engine::ManagerState<Quitting::State> Quitting::state;

namespace {

const engine::StartupHook kHook(engine::StartupPhase::SubsystemRegistration, "Quitting.Initialize",
                                &Quitting::Initialize);

using Corvo::Common::Utility::SceneTransition;
using Corvo::OpenWorld::RegionLoading::RegionLoading;

bool Transitioning() {
    return SceneTransition::transitioning();
}
bool UnloadingAllScenes() {
    return RegionLoading::unloadingAllScenes();
}

}  // namespace

void Quitting::Initialize() {
    // Without the shared references there is no event to listen to, but QuitToMenu can still be
    // called directly.
    if (GlobalReferences* globals = GlobalReferences::instance())
        Corvo::Common::GameEvents::GameEventManager::AddListener(globals->quitToMainMenuEvent.Get(),
                                                                 &Quitting::ReceiveQuitTOMenuEvent);
    engine::Scenes::AddUnloadedListener([](const std::string& sceneName) {
        if (sceneName == "Splash") state->_canQuit = true;
    });
}

void Quitting::ReceiveQuitTOMenuEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    if (payload.GetBool("titleScreen")) MainMenu::SetHasLoaded(false);
    // The gate sits here and not in QuitToMenu, so a direct call does not wait for the splash
    // scene.
    if (state->_canQuit) QuitToMenu();
}

void Quitting::QuitToMenu() {
    if (state->_returning) {
        engine::Log::Warning(
            "Quitting: a return to the main menu is already running; this request is ignored, so that "
            "managers are reset once.");
        return;
    }
    // Set before the routine starts, because its first stretch may run inside RunCoroutine.
    state->_returning = true;
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(QuitToMenuRoutine());
}

engine::Routine Quitting::QuitToMenuRoutine() {
    GlobalReferences::FirePreset(&GlobalReferences::fadeToBlackFastTrigger);
    co_await engine::WaitRealSeconds{0.5f};

    GlobalReferences::FirePreset(&GlobalReferences::closeGameMenuTrigger);
    // Lets scene changes already queued finish before the region unload begins.
    co_await engine::WaitWhileTrue(&Transitioning);
    co_await engine::NextFrame{};

    // The world's regions go first, through their own request, so they are out before the menu
    // scenes come in.
    RegionLoading::UnloadAllScenes();
    co_await engine::WaitWhileTrue(&UnloadingAllScenes);
    co_await engine::NextFrame{};

    Corvo::Common::Utility::SceneTransitionRequest request;
    // Names not loaded are skipped, so the list can hold menus that were never opened.
    request.unloadScenes = {"Game",         "GameMenu",       "JukeBoxMenu",     "TrinketsMenu",
                            "MerchantMenu", "FastTravelMenu", "CreditsPostGame", "Cinematic",
                            "CreditsMenu"};
    request.loadScenes = {"MainMenu", "Overworld"};
    request.activeSceneName = "MainMenu";
    request.useLoadingScreen = true;
    request.loadingScreenDelay = 0;
    // The queue is marked busy before this call returns, so the wait below cannot pass early.
    SceneTransition::Transition(std::move(request));
    co_await engine::WaitWhileTrue(&Transitioning);
    co_await engine::NextFrame{};

    state->_quitToMenuEvent.Invoke();
    co_await engine::WaitRealSeconds{0.25f};

    GlobalReferences::FirePreset(&GlobalReferences::fadeFromBlackFastTrigger);
    state->_returning = false;
}
