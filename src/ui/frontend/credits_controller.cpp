/*
 * Runs the credits as a single routine begun at start, after the input device has been set. The
 * routine hides the HUDs, raises the cutscene flag and moves the panel frame by frame until the
 * timer reaches the set length. It then clears the flag, fades out, shows the HUDs again and takes
 * one of two endings.
 */
#include "ui/frontend/credits_controller.h"

#include <utility>

#include "engine/runtime/time.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/application_config_data.h"
#include "story/activities/cutscenes.h"
#include "ui/hud/hud.h"

namespace {

using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;

void SetEveryHudActive(bool active) {
    for (const HUD::PlayerHUD& entry : HUD::playerHUDs())
        if (HUD* hud = entry.hud.Get()) hud->SetActive(active, true);
}

}  // namespace

void CreditsController::Start() {
    InputChangeReceived();
    StartRoutine(CreditsRoutine());
}

void CreditsController::InputChangeReceived() {
    InputSystem_Menu* input = _inputSystem.Get();
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    if (input && config) input->SetInputDeviceData(config->GetCurrentInputDevice(true));
}

// On the component: the way back to the menu unloads this scene, which ends the routine only after
// its last step has queued that transition.
engine::Routine CreditsController::CreditsRoutine() {
    SetEveryHudActive(false);
    co_await engine::NextFrame{};

    Cutscenes::SetInCutscene(true);
    _scrolling = true;
    _timer = 0;
    // The length is tested before each step, so a length of zero skips the roll and goes straight
    // to the ending.
    while (_timer < _scrollLength) {
        const InputSystem_Menu* input = _inputSystem.Get();
        const float factor = _allowSkip && input && input->confirm.down() ? kSkipFactor : 1;
        // One step drives both timer and panel, which keeps them in proportion. At 0.02 seconds a
        // frame and a speed of 50, a normal frame adds 0.02 to the timer and 1 unit to the panel;
        // a skipping frame adds 0.2 and 10 units.
        const float step = factor * engine::Time::deltaTime();
        _timer += step;
        if (engine::RectTransform* panel = _creditsScroller.Get()) {
            engine::Vector2 at = panel->anchoredPosition();
            at.y += step * _scrollSpeed;
            panel->SetAnchoredPosition(at);
        }
        co_await engine::NextFrame{};
    }

    Cutscenes::SetInCutscene(false);
    _scrolling = false;
    co_await engine::WaitRealSeconds{kFadeStepSeconds};
    if (const GlobalReferences* globals = GlobalReferences::instance())
        globals->fadeToBlackFastTrigger.Trigger(true);
    // Gives the fade time to darken the view before the HUDs return and the ending starts.
    co_await engine::WaitRealSeconds{kFadeStepSeconds};

    SetEveryHudActive(true);
    _finished = true;
    if (_backToMainMenu) {
        SceneTransitionRequest request;
        request.unloadScenes = {"CreditsMenu"};
        request.loadScenes = {"MainMenu", "Overworld"};
        request.activeSceneName = "MainMenu";
        request.useLoadingScreen = false;
        request.loadingScreenDelay = 0;
        SceneTransition::Transition(std::move(request));
    } else {
        Corvo::Common::GameEvents::GameEventManager::Execute(_triggersOnEnd);
    }
}
