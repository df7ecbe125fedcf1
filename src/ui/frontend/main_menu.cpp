/*
 * Runs the front menu as a small state machine: each Update ticks the input delay, asks the save
 * back end whether Continue is available, then reads input for the current mode. A press either
 * moves _menuIndex or looks it up in _menuActions, and the chosen action switches the mode or
 * hands a request to SceneTransition. SetLayout has to run before Start, which builds the action
 * table from it. Work that must outlast the menu's scene runs on CoroutineRunner and keeps nothing
 * of the component.
 */
#include "ui/frontend/main_menu.h"

#include <algorithm>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/timer.h"
#include "engine/input/input.h"
#include "engine/runtime/time.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "player/camera/camera_fade_ui.h"
#include "progression/application_config_data.h"
#include "progression/platform/platform.h"
#include "progression/saving/load_slot_receiver.h"
#include "ui/hud/hud_platform_popup_controller.h"
#include "ui/options/settings.h"
#include "world/streaming/region_loading.h"

// Static because a scene reload replaces the component: the visit flag and the reload count have
// to carry over to the next menu.
engine::ManagerState<MainMenu::State> MainMenu::state;

namespace {

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::Platform::Platform;
using Corvo::Common::Utility::CoroutineRunner;
using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;

bool Transitioning() {
    return SceneTransition::transitioning();
}

bool IsDesktop(engine::RuntimePlatform platform) {
    return platform == engine::RuntimePlatform::WindowsDesktop ||
           platform == engine::RuntimePlatform::MacDesktop ||
           platform == engine::RuntimePlatform::LinuxDesktop;
}

// The clamp stops a long frame from overshooting the target. At rate 30 a frame of 1/60 s covers
// half the gap, while one of 0.05 s gives 1.5, cut to 1, and lands exactly on the target.
float EaseFraction(float rate) {
    return std::clamp(engine::Time::deltaTime() * rate, 0.0f, 1.0f);
}

}  // namespace

void MainMenu::SetLayout(const Layout& layout) {
    _titleScreenCanvas = layout.titleScreenCanvas;
    _mainMenuCanvas = layout.mainMenuCanvas;
    _optionsMenuCanvas = layout.optionsMenuCanvas;
    _quitButton = layout.quitButton;
    _inputSystem = layout.inputSystem;
    _images.assign(layout.images.begin(), layout.images.end());
    _imageSelectors.assign(layout.imageSelectors.begin(), layout.imageSelectors.end());
    _versionNumberText = layout.versionNumberText;
    _fadeToBlackTrigger = layout.fadeToBlackTrigger;
    _fadeFromBlackTrigger = layout.fadeFromBlackTrigger;
    _browseFmodEvent = layout.browseFmodEvent;
    _confirmFmodEvent = layout.confirmFmodEvent;
    _backFmodEvent = layout.backFmodEvent;
    _profiles.assign(layout.profiles.begin(), layout.profiles.end());
    _buttonList = layout.buttonList;
}

// ---- lifecycle -------------------------------------------------------------------------------------

void MainMenu::Start() {
    if (engine::Label* version = _versionNumberText.Get())
        version->SetText("v" + engine::Application::version());
    InputChangeReceived();
    InitializeMenuActions();
}

// The keys must run from 0 without gaps and match the order of _images, since Update wraps
// _menuIndex by the size of this map and UpdateButtons compares the same index with image
// positions.
void MainMenu::InitializeMenuActions() {
    _menuActions.clear();
    _menuActions[0] = &MainMenu::SelectLoadGame;
    _menuActions[1] = &MainMenu::SelectNewGame;
    _menuActions[2] = &MainMenu::SelectOptions;
    _menuActions[3] = &MainMenu::SelectCredits;
    if (IsDesktop(engine::Input::platform())) {
        _menuActions[4] = &MainMenu::SelectQuit;
    } else {
        // Quit is the last button, so dropping the last image and frame keeps both lists in step
        // with the four remaining actions. Each call here removes one more entry, so a layout
        // should be initialized once.
        if (engine::GameObject* quit = _quitButton.Get()) quit->SetActive(false);
        if (!_images.empty()) _images.pop_back();
        if (!_imageSelectors.empty()) _imageSelectors.pop_back();
        if (OffsetGridLayoutGroup* buttons = _buttonList.Get()) {
            buttons->SetSpacing({0, 10});
            engine::RectOffset padding = buttons->padding();
            padding.top = 15;
            buttons->SetPadding(padding);
        }
    }
    if (state->_hasLoaded) {
        SetMenuMode(MenuMode::MainMenu);
    } else {
        SetMenuMode(MenuMode::TitleScreen);
        state->_hasLoaded = true;
    }
    InputChangeReceived();
}

void MainMenu::InputChangeReceived() {
    InputSystem_Menu* input = _inputSystem.Get();
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    if (input && config) input->SetInputDeviceData(config->GetCurrentInputDevice(true));
}

void MainMenu::Update() {
    UpdateProfiles();
    if (CameraFadeUI* overlay = CameraFadeUI::instance()) overlay->SetCanUseLoadingScreen(true);
    // Counts down in unscaled time, so a paused or slowed game does not hold the menu shut. The
    // floor of -1 stops the count while leaving it clearly below the zero that CanUseMenu tests.
    _readyForInputDelayTimer = std::max(-1.0f, _readyForInputDelayTimer - engine::Time::unscaledDeltaTime());
    // Waits for both the delay and the streaming regions, so the picture is not revealed while the
    // world behind the menu is still loading. The flag lets it fire once per component. Input does
    // not wait for the regions.
    if (!_fadedFromBlack && !engine::TimeExceeds(_readyForInputDelayTimer, 0) &&
        Corvo::OpenWorld::RegionLoading::RegionLoading::regionsCurrentlyLoading().empty()) {
        _fadedFromBlack = true;
        GlobalReferences::FirePreset(&GlobalReferences::fadeFromBlackFastTrigger);
    }
    // Settled before the early return and before any input, so the Continue button looks right
    // during the delay or a popup, and a confirm below never meets an index that DisableContinue
    // would have moved.
    if (SlotExists())
        EnableContinue();
    else
        DisableContinue();
    // Also skips UpdateButtons, so the highlight and its scaling stand still while input is
    // blocked.
    if (!CanUseMenu()) return;

    const InputSystem_Menu* input = _inputSystem.Get();
    if (input && _menuMode == MenuMode::TitleScreen) {
        const Corvo::Common::Platform::PlatformSerialization* backEnd = Platform::serialization();
        // On Xbox One the title screen holds until the user's data is loaded, and a missing back
        // end counts as not loaded. On other platforms the first test is already true.
        const bool dataReady = engine::Input::platform() != engine::RuntimePlatform::XboxOne ||
                               (backEnd && backEnd->userDataLoaded());
        // The mode was tested before this press is handled, so the press that leaves the title
        // cannot also confirm a row in the same frame.
        if ((input->confirm.onDown() || input->pause.onDown()) && dataReady) {
            Play(_confirmFmodEvent);
            SetMenuMode(MenuMode::MainMenu);
        }
    } else if (input && _menuMode == MenuMode::MainMenu) {
        const int count = actionCount();
        if (input->confirm.onDown()) {
            Play(_confirmFmodEvent);
            RunAction(_menuIndex);
        }
        if (input->pause.onDown()) {
            if (auto* engagement = Platform::userEngagement();
                engagement && engagement->CanChangeUserMidGame()) {
                engagement->ChangeUser();
                Play(_backFmodEvent);
            }
        }
        if (input->back.onDown()) Play(_backFmodEvent);
        if (input->moveDown.onDown() && count > 0) {
            // With five actions, index 4 wraps to (4 + 1) % 5 = 0. If Continue is unavailable the
            // selection steps on to 1.
            _menuIndex = (_menuIndex + 1) % count;
            if (!_canContinue && _menuIndex == 0) _menuIndex = 1;
            Play(_browseFmodEvent);
        }
        if (input->moveUp.onDown() && count > 0) {
            // Going up from 0 would give -1, so it wraps to the last row. Without Continue, going
            // up from 1 reaches 0 and is sent to the last row too, 4 of five.
            _menuIndex = _menuIndex - 1 < 0 ? count - 1 : _menuIndex - 1;
            if (!_canContinue && _menuIndex == 0) _menuIndex = count - 1;
            Play(_browseFmodEvent);
        }
    }
    UpdateButtons();
}

// Repeated every frame so that a brightness change made in the options shows at once. Empty
// references and profiles lacking a setting are passed over.
void MainMenu::UpdateProfiles() {
    for (const engine::Ref<engine::PostProcessProfile>& ref : _profiles) {
        engine::PostProcessProfile* profile = ref.Get();
        if (!profile) continue;
        if (auto* depthOfField = profile->GetSetting<engine::DepthOfField>()) depthOfField->enabled = false;
        if (auto* grading = profile->GetSetting<engine::ColorGrading>())
            grading->postExposure = Settings::BrightnessExposure(Settings::brightness(), -0.75f, 1);
    }
}

// The selected row shows its frame in place of its plain image. Scale closes a share of the
// remaining gap each frame: at 60 frames a second a newly selected row goes from 1 to 1.075, then
// 1.1125, nearing 1.15.
void MainMenu::UpdateButtons() {
    for (size_t i = 0; i < _images.size(); ++i) {
        const bool selected = static_cast<int>(i) == _menuIndex;
        if (i < _imageSelectors.size())
            if (engine::GameObject* frame = _imageSelectors[i].Get()) frame->SetActive(selected);
        engine::Image* image = _images[i].Get();
        if (!image) continue;
        image->gameObject().SetActive(!selected);
        engine::Transform& transform = image->transform();
        const float target = selected ? kSelectedScale : 1;
        const float fraction = EaseFraction(selected ? kSelectRate : kDeselectRate);
        const engine::Vector3 scale = transform.localScale();
        transform.SetLocalScale(scale + (engine::Vector3(target) - scale) * fraction);
    }
}

// ---- modes and actions -----------------------------------------------------------------------------

void MainMenu::SetMenuMode(MenuMode mode) {
    _menuMode = mode;
    if (engine::GameObject* title = _titleScreenCanvas.Get()) title->SetActive(mode == MenuMode::TitleScreen);
    if (engine::GameObject* menu = _mainMenuCanvas.Get()) menu->SetActive(mode == MenuMode::MainMenu);
    if (engine::GameObject* options = _optionsMenuCanvas.Get()) options->SetActive(mode == MenuMode::Options);
    menuModeChangedEvent_.Invoke(mode);
}

bool MainMenu::CanUseMenu() const {
    // A platform popup takes the keys the menu reads; both answering one press would act twice.
    if (HUD_PlatformPopupController::HasCurrentPopup()) return false;
    return engine::TimeExceeds(0, _readyForInputDelayTimer);
}

void MainMenu::EnableContinue() {
    if (!_images.empty())
        if (engine::Image* image = _images.front().Get()) image->SetColor({1, 1, 1, 1});
    _canContinue = true;
}

// Moves the selection off row 0 to New Game, so a first visit without a save starts there.
// EnableContinue does not move it back.
void MainMenu::DisableContinue() {
    if (!_images.empty())
        if (engine::Image* image = _images.front().Get()) image->SetColor({0.5f, 0.5f, 0.5f, 0.5f});
    _canContinue = false;
    if (_menuIndex == 0) _menuIndex = 1;
}

// Uses find because operator[] would insert a null action for an unknown index, which would also
// raise actionCount() and upset the wrapping.
void MainMenu::RunAction(int index) {
    const auto found = _menuActions.find(index);
    if (found != _menuActions.end()) (this->*found->second)();
}

// Tests _canContinue itself because it can be called without going through the menu's selection.
// The receiver's flags are set before the routine starts, ahead of the scene change.
void MainMenu::SelectLoadGame() {
    if (!_canContinue) return;
    LoadSlotReceiver::SetLoadFromSlot(true);
    LoadSlotReceiver::SetUseSlot(true);
    LoadSlotReceiver::SetNewGame(false);
    StartRoutine(LoadGameRoutine());
}

// With a save present this only fires the preset and returns; the game starts later, when
// EventReceiver_StartNewGame calls ProceedWithNewGame.
void MainMenu::SelectNewGame() {
    if (SlotExists()) {
        GlobalReferences::FirePreset(&GlobalReferences::newGameStartedTrigger);
        return;
    }
    ProceedWithNewGame(GameEventInfo{});
}

void MainMenu::ProceedWithNewGame(const GameEventInfo&) {
    LoadSlotReceiver::SetLoadFromSlot(false);
    LoadSlotReceiver::SetUseSlot(false);
    // New Game is the one road that may replace the stored game, and it says so explicitly.
    LoadSlotReceiver::SetNewGame(true);
    // The triggers are passed as copies because the routine goes on after this menu is unloaded.
    CoroutineRunner::RunCoroutine(NewGameRoutine(_fadeToBlackTrigger, _fadeFromBlackTrigger));
}

void MainMenu::SelectOptions() {
    SetMenuMode(MenuMode::Options);
}

void MainMenu::SelectCredits() {
    SceneTransitionRequest request;
    request.unloadScenes = {"MainMenu", "Overworld"};
    request.loadScenes = {"CreditsMenu"};
    request.useLoadingScreen = false;
    request.loadingScreenDelay = 0;
    SceneTransition::Transition(std::move(request));
}

void MainMenu::SelectQuit() {
    engine::Application::Quit();
}

// Replaces the remaining delay instead of adding to it: 0.2 during the opening 1.5 seconds
// shortens the wait. The first fade from black reads the same timer and shifts with it.
void MainMenu::PauseInput(float seconds) {
    _readyForInputDelayTimer = seconds;
}

void MainMenu::QueueRoutine() {
    // Only the step from 0 to 1 starts a routine; further calls just raise the count, which
    // ReloadScene works off.
    if (++state->reloadSceneQueue == 1) CoroutineRunner::RunCoroutine(ReloadScene());
}

bool MainMenu::SlotExists() const {
    Corvo::Common::Platform::PlatformSerialization* backEnd = Platform::serialization();
    return backEnd && backEnd->ChunkExists(kSlotKey);
}

void MainMenu::Play(const engine::Ref<engine::AudioEmitter>& emitter) {
    if (engine::AudioEmitter* sound = emitter.Get()) sound->Play();
}

// ---- routines (real time) --------------------------------------------------------------------------

engine::Routine MainMenu::LoadGameRoutine() {
    _fadeToBlackTrigger.Trigger(true);
    co_await engine::WaitRealSeconds{kLeaveDelay};
    SceneTransitionRequest request;
    request.unloadScenes = {"MainMenu", "Overworld"};
    request.loadScenes = {"Game"};
    request.activeSceneName = "Game";
    request.useLoadingScreen = true;
    request.loadingScreenDelay = 0;
    SceneTransition::Transition(std::move(request));
}

// On the routine host: the scene change unloads the menu, and the fade back in comes after it.
engine::Routine MainMenu::NewGameRoutine(GameEventTrigger fadeToBlack, GameEventTrigger fadeFromBlack) {
    fadeToBlack.Trigger(true);
    co_await engine::WaitRealSeconds{kLeaveDelay};
    SceneTransitionRequest request;
    request.unloadScenes = {"MainMenu", "Overworld"};
    request.loadScenes = {"Cinematic", "Overworld"};
    request.activeSceneName = "Cinematic";
    request.useLoadingScreen = true;
    request.loadingScreenDelay = 0;
    SceneTransition::Transition(std::move(request));
    // Holds the fade back until the transition reports its end, plus one frame for the new scene.
    co_await engine::WaitWhileTrue(&Transitioning);
    co_await engine::NextFrame{};
    fadeFromBlack.Trigger(true);
}

engine::Routine MainMenu::ReloadScene() {
    co_await engine::WaitRealSeconds{kReloadStepSeconds};
    GlobalReferences::FirePreset(&GlobalReferences::fadeToBlackFastTrigger);
    co_await engine::WaitRealSeconds{kReloadStepSeconds};
    SceneTransitionRequest request;
    request.unloadScenes = {"MainMenu", "CreditsMenu"};
    request.loadScenes = {"MainMenu"};
    request.activeSceneName = "MainMenu";
    request.useLoadingScreen = false;
    request.loadingScreenDelay = 0;
    SceneTransition::Transition(std::move(request));
    // Lowered only after the request is handed over, as the count includes the running reload.
    // From 2 it drops to 1 and starts another round; from 1 it reaches 0, and the next
    // QueueRoutine starts afresh.
    if (--state->reloadSceneQueue > 0) CoroutineRunner::RunCoroutine(ReloadScene());
}

// ---- the new-game confirmation ---------------------------------------------------------------------

void EventReceiver_StartNewGame::ReceiveEvent(const GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    if (MainMenu* menu = _mainMenu.Get()) menu->ProceedWithNewGame(payload);
}
