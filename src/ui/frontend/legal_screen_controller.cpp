/*
 * Steps through a list of screens with one countdown and one index. Each update either counts down
 * or advances the index, then fades the screen at the index in and all others out. Once the index
 * passes the last screen, a routine fades to black and requests the main menu, and the done flag
 * keeps that routine from being started twice.
 */
#include "ui/frontend/legal_screen_controller.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/utility/global_references.h"

namespace {

using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;

constexpr float kFadeSeconds = 0.25f;  // each side of the fast fade to black before the main menu

}  // namespace

// ---- one screen ------------------------------------------------------------------------------------

void LegalScreenController::LegalScreen::Reset() {
    _currentAlpha = -1;
    Show();
}

void LegalScreenController::LegalScreen::FadeIn() {
    // With the default fade length, a frame of 0.05 seconds adds 0.2, so going from -1 to 1 takes
    // 0.5 seconds, the first half of it unseen. A screen whose length is shorter than two fade
    // lengths never reaches full alpha.
    _currentAlpha = std::min(1.0f, _currentAlpha + engine::Time::deltaTime() / _fadeLength);
    Show();
}

void LegalScreenController::LegalScreen::FadeOut() {
    _currentAlpha = std::max(-1.0f, _currentAlpha - engine::Time::deltaTime() / _fadeLength);
    Show();
}

void LegalScreenController::LegalScreen::Show() {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(_currentAlpha);  // clamps to 0..1
}

// ---- the sequence ----------------------------------------------------------------------------------

void LegalScreenController::Start() {
    GlobalReferences::FirePreset(&GlobalReferences::fadeFromBlackFastTrigger);
    for (LegalScreen& screen : _legalScreens) screen.Reset();
    _done = false;
    if (_legalScreens.empty()) {
        // Nothing to show must not leave the run on the legal scene for ever.
        engine::Log::Error(
            "LegalScreenController on \"{}\": no legal screens are set; the main menu follows at once",
            gameObject().name());
        // With no screens the timer stays at zero, so the next update calls NextAction at once;
        // the flag makes that call return without starting a second routine.
        _done = true;
        StartRoutine(NextScene());
        return;
    }
    _timer = _legalScreens.front().length;
}

void LegalScreenController::Update() {
    // The frame that advances does not count down, so the new screen starts with its full length.
    if (!engine::TimeExceeds(_timer, 0))
        NextAction();
    else
        _timer -= engine::Time::deltaTime();
    for (size_t i = 0; i < _legalScreens.size(); ++i) {
        // Past the last screen no index matches, so every screen fades out, the last one included.
        if (static_cast<int>(i) == _legalScreenIndex)
            _legalScreens[i].FadeIn();
        else
            _legalScreens[i].FadeOut();
    }
}

void LegalScreenController::NextAction() {
    if (_done) return;
    ++_legalScreenIndex;
    if (static_cast<size_t>(_legalScreenIndex) < _legalScreens.size()) {
        _timer = _legalScreens[static_cast<size_t>(_legalScreenIndex)].length;
    } else {
        StartRoutine(NextScene());
        _done = true;
    }
}

engine::Routine LegalScreenController::NextScene() {
    // Matches the default fade length, giving the last screen time to fade out before the fade to
    // black begins.
    co_await engine::WaitRealSeconds{kFadeSeconds};
    GlobalReferences::FirePreset(&GlobalReferences::fadeToBlackFastTrigger);
    co_await engine::WaitRealSeconds{kFadeSeconds};
    SceneTransitionRequest request;
    request.unloadScenes = {"Legal"};
    request.loadScenes = {"MainMenu", "Overworld"};
    request.activeSceneName = "MainMenu";
    request.useLoadingScreen = false;
    request.loadingScreenDelay = 0;
    SceneTransition::Transition(std::move(request));
}
