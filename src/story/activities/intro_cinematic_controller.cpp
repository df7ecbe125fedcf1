/*
 * Plays a timeline and then moves on to the scene "Game", with _timer deciding when a skip or the
 * timeline's own stop may end the intro. Both ways meet in EndCinematic, where _videoOver lets the
 * closing routine start only once. One routine waits out a running scene transition before it
 * fades in; the other fades out, waits and requests the next transition.
 */
#include "story/activities/intro_cinematic_controller.h"

#include <algorithm>

#include "engine/media/timeline_player.h"
#include "engine/runtime/time.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_system_menu.h"
#include "progression/application_config_data.h"
#include "ui/options/quality.h"

namespace {

using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;

bool Transitioning() {
    return SceneTransition::transitioning();
}

}  // namespace

void IntroCinematicController::SetPlayableDirector(engine::TimelinePlayer* timeline) {
    _playableDirector = timeline;
}

void IntroCinematicController::SetInputSystem(InputSystem_Menu* input) {
    _inputSystem = input;
}

void IntroCinematicController::Start() {
    InputSystem_Menu* input = _inputSystem.Get();
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    if (input && config) input->SetInputDeviceData(config->GetCurrentInputDevice(true));
    if (engine::TimelinePlayer* timeline = _playableDirector.Get()) {
        timeline->Play();
        timeline->stopped().Add(this,
                                [this](engine::TimelinePlayer& stopped) { EndOfCinematicReached(stopped); });
    }
    StartRoutine(StartCinematicRoutine());
}

void IntroCinematicController::Update() {
    // The cap of 100 lies far above both thresholds, 0.5 and 10, so it changes no decision made
    // from the timer.
    _timer = std::min(kTimerCap, _timer + engine::Time::unscaledDeltaTime());
    const InputSystem_Menu* input = _inputSystem.Get();
    // A confirm that goes down in the first half second is not remembered; the player has to press
    // again.
    if (_timer > kSkipDelay && input && input->confirm.onDown()) EndCinematic();
}

void IntroCinematicController::EndOfCinematicReached(engine::TimelinePlayer&) {
    // A stop at 9.9 s does nothing, while one at 10 s ends the intro.
    if (_timer >= kShortestEnding) EndCinematic();
}

void IntroCinematicController::EndCinematic() {
    if (_videoOver) return;
    // Set before the routine starts, so a skip during the fade, or the timeline stopping then,
    // cannot request a second transition.
    _videoOver = true;
    StartRoutine(EndOfCinematicRoutine());
}

engine::Routine IntroCinematicController::StartCinematicRoutine() {
    // The fade-in is held back while a transition is still under way, so the two do not overlap.
    co_await engine::WaitWhileTrue(&Transitioning);
    GlobalReferences::FirePreset(&GlobalReferences::fadeFromBlackTrigger);
}

engine::Routine IntroCinematicController::EndOfCinematicRoutine() {
    GlobalReferences::FirePreset(&GlobalReferences::fadeToBlackTrigger);
    // Gives the fade to black its time before the scenes change.
    co_await engine::WaitRealSeconds{kFadeSeconds};
    Quality::SetLodDistanceModifier(0);
    SceneTransitionRequest request;
    request.loadScenes = {"Game"};
    request.unloadScenes = {"Cinematic", "Overworld"};
    request.activeSceneName = "Game";
    request.useLoadingScreen = true;
    request.loadingScreenDelay = 0;
    SceneTransition::Transition(std::move(request));
    // The transition unloads this scene, which ends the routine with it.
    co_await engine::NextFrame{};
    co_await engine::WaitWhileTrue(&Transitioning);
}
