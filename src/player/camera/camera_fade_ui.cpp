/*
 * Drives the fade overlay from two game events and a few direct calls. The start-up hook queues
 * the overlay's scene; Start then publishes the component through the shared state and subscribes
 * to both events. A slow fade sets an animator trigger and flips `_fadedToBlack`, while a fast one
 * only writes target opacities, which Update approaches frame by frame and paints on the fader
 * images. Loading screens are switched separately, by the enable and disable calls.
 */
#include "player/camera/camera_fade_ui.h"

#include "engine/core/random.h"
#include "engine/render/screen.h"
#include "engine/runtime/startup.h"
#include "engine/runtime/time.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_manager.h"

engine::ManagerState<CameraFadeUI::State> CameraFadeUI::state;

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

constexpr const char* kFadeToBlackTrigger = "FadeToBlack";
constexpr const char* kFadeFromBlackTrigger = "FadeFromBlack";

const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "CameraFadeUI.EnforceSceneLoad",
                                &CameraFadeUI::EnforceSceneLoad);

// Null is skipped, so callers can pass the result of Get() without a check.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void CameraFadeUI::EnforceSceneLoad() {
    Corvo::Common::Utility::SceneTransitionRequest request;
    request.useLoadingScreen = false;
    request.loadScenes = {"CameraFade"};
    Corvo::Common::Utility::SceneTransition::Transition(std::move(request));
}

// ---- authoring -----------------------------------------------------------------------------------

void CameraFadeUI::SetFadeEvents(GameEventData* fadeToBlack, GameEventData* fadeFromBlack) {
    _fadeToBlackEvent = fadeToBlack;
    _fadeFromBlackEvent = fadeFromBlack;
}

void CameraFadeUI::SetFastFaderImages(engine::Image* playerOne, engine::Image* playerTwo) {
    _fastFaderImageP1 = playerOne;
    _fastFaderImageP2 = playerTwo;
}

// ---- lifecycle -----------------------------------------------------------------------------------

void CameraFadeUI::Start() {
    // The overlay that started last is the one instance() returns.
    state->_instance = this;
    // Current and target start equal, so Update has nothing to move until a fast fade arrives.
    _fastFaderCurrentP1 = _fastFaderCurrentP2 = 0;
    _fastFaderTargetP1 = _fastFaderTargetP2 = 0;
    // A missing event asset is reported by the bus.
    GameEventManager::AddListener(_fadeToBlackEvent.Get(), this, &CameraFadeUI::FadeToBlackReceived);
    GameEventManager::AddListener(_fadeFromBlackEvent.Get(), this, &CameraFadeUI::FadeFromBlackReceived);
    // The icon starts hidden, however the scene was authored.
    ShowLoadingIcon(false);
}

void CameraFadeUI::Update() {
    SizeBackgrounds();
    // The step is a share of the full opacity range: a frame of 0.03 s gives 0.03 / 0.15 = 0.2, so
    // clear to black takes five such frames.
    const float step = engine::Time::unscaledDeltaTime() / kFastFadeSeconds;
    StepFastFader(_fastFaderCurrentP1, _fastFaderTargetP1, _fastFaderImageP1.Get(), step);
    StepFastFader(_fastFaderCurrentP2, _fastFaderTargetP2, _fastFaderImageP2.Get(), step);
}

void CameraFadeUI::StepFastFader(float& current, float target, engine::Image* image, float step) {
    // MoveTowards stops at the target without overshooting. A target that flips halfway is
    // approached from the present opacity, so the overlay does not jump.
    current = engine::math::MoveTowards(current, target, step);
    if (image) image->SetColor({0, 0, 0, current});
}

void CameraFadeUI::SizeBackgrounds() {
    const engine::RectTransform* canvas = _canvasRect.Get();
    if (!canvas) return;
    const engine::RectTransform::Rect r = canvas->rect();
    const bool wide = engine::Screen::aspect() > kWideAspect;
    // The longer canvas side decides, and the other dimension is made twice as large. A 2000 x
    // 1000 canvas on a wide screen gives 2005 x 4005; a 1600 x 1000 canvas on a narrower one gives
    // 2005 x 1005. Doubling the height is enough there, because the aspect is at most 16:9 and so
    // below 2.
    const float width = wide ? r.width + kBackgroundMargin : 2 * r.height + kBackgroundMargin;
    const float height = wide ? 2 * r.width + kBackgroundMargin : r.height + kBackgroundMargin;
    for (const LoadingScreen& screen : _loadingScreens)
        if (engine::RectTransform* background = screen.backgrounds.Get()) {
            background->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
            background->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
        }
}

// ---- fades ---------------------------------------------------------------------------------------

void CameraFadeUI::SetFastTargets(const GameEventInfo& payload, float target) {
    // Presence is tested apart from the value, so a payload without "Player" reaches the branch
    // for both players whatever GetInt returns.
    const bool named = payload.HasInt("Player");
    const int player = payload.GetInt("Player");
    if (named && player == 1) {
        _fastFaderTargetP1 = target;
    } else if (named && player == 2) {
        _fastFaderTargetP2 = target;
    } else {
        _fastFaderTargetP1 = _fastFaderTargetP2 = target;  // no player, or one that does not exist
    }
}

void CameraFadeUI::FadeToBlackReceived(const GameEventInfo& payload) {
    // Fast fades bypass `_fadedToBlack`, so a fast and a slow fade can be active together and each
    // needs its own fade back.
    if (payload.GetBool("Fast")) {
        SetFastTargets(payload, 1);
    } else if (!_fadedToBlack) {
        // Set as soon as the fade is requested, before the animator has played it and even without
        // an animator. Repeated slow requests therefore set no second trigger, which could
        // otherwise be left pending.
        _fadedToBlack = true;
        if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(kFadeToBlackTrigger);
    }
    // Runs for fast fades and for ignored repeats too.
    ShowLoadingIcon(true);
}

void CameraFadeUI::FadeFromBlackReceived(const GameEventInfo& payload) {
    if (payload.GetBool("Fast")) {
        SetFastTargets(payload, 0);
    } else if (_fadedToBlack) {
        // Cleared when the fade back begins, so a new slow fade to black is accepted while this
        // one is still playing.
        _fadedToBlack = false;
        if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(kFadeFromBlackTrigger);
    }
    ShowLoadingIcon(false);
}

// ---- loading screens -----------------------------------------------------------------------------

void CameraFadeUI::ShowLoadingIcon(bool show) {
    if (engine::Image* icon = _loadingIcon.Get()) icon->SetEnabled(show);
}

void CameraFadeUI::EnableRandomLoadingScreen() {
    SetShown(_loadscreenBacking.Get(), false);
    ShowLoadingIcon(true);
    const int count = static_cast<int>(_loadingScreens.size());
    if (count > 0) {
        // The result is used as an index unchecked, so the upper bound has to be exclusive: three
        // screens give 0, 1 or 2.
        const int chosen = engine::Random::Range(0, count);
        const LoadingScreen& screen = _loadingScreens[chosen];
        const int facts = static_cast<int>(screen.factObjects.size());
        // Without facts nothing is drawn at random, and -1 matches no index.
        const int fact = facts > 0 ? engine::Random::Range(0, facts) : -1;
        // Facts are switched before the screen's root, so a newly shown screen already has its
        // single fact. The facts of the other screens keep their state.
        for (int i = 0; i < facts; ++i) SetShown(screen.factObjects[i].Get(), i == fact);
        // Going through every screen also hides the one chosen by an earlier call.
        for (int i = 0; i < count; ++i) SetShown(_loadingScreens[i].parentObject.Get(), i == chosen);
    }
    ShowLoadingIcon(true);
}

void CameraFadeUI::DisableLoadingScreen() {
    SetShown(_loadscreenBacking.Get(), false);
    ShowLoadingIcon(false);
    // Hiding the roots is enough; the facts stay as they were until their screen is chosen again.
    for (const LoadingScreen& screen : _loadingScreens) SetShown(screen.parentObject.Get(), false);
}
