#pragma once

#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"

// The fade overlay of the running game, in its own scene ("CameraFade", loaded once after the first
// scene and kept for the whole run). It answers the fade-to-black and fade-from-black game events:
// a slow full-screen fade played by its animator, or, with the payload flag "Fast", black overlays
// over one player's view ("Player" 1 or 2) or both that cover in 0.15 s of real time. While the
// screen is black it shows the loading icon; on request it shows a random loading screen with one
// random fact. All timing is real time, so fades run while game time is frozen.
//
// Everything else fades through the two game events (the global references' fade triggers); only
// the world-scene change and the fast-travel menu call the loading-screen operations directly.
class CameraFadeUI : public engine::Component {
public:
    // One loading screen of the overlay.
    struct LoadingScreen {
        engine::Ref<engine::GameObject> parentObject;              // the screen's root
        engine::Ref<engine::RectTransform> backgrounds;            // sized each frame to cover the screen
        std::vector<engine::Ref<engine::GameObject>> factObjects;  // one fact each; one is shown at a time
    };

    static constexpr float kFastFadeSeconds = 0.15f;    // real seconds from clear to black
    static constexpr float kWideAspect = 16.0f / 9.0f;  // wider screens size the backgrounds by width
    static constexpr float kBackgroundMargin = 5;       // pixels beyond the canvas

    // ---- The running overlay ----------------------------------------------------------------------
    static CameraFadeUI* instance() { return state->_instance.Get(); }  // none before an overlay has started
    // Start-up hook (after the first scene has loaded): queues the "CameraFade" scene for loading.
    static void EnforceSceneLoad();

    // ---- Loading screens --------------------------------------------------------------------------
    void EnableRandomLoadingScreen();  // one screen and one of its facts at random, and the icon
    void DisableLoadingScreen();       // hides the backing, the icon and every screen
    void SetCanUseLoadingScreen(bool canUse) { _canUseLoadingScreen = canUse; }
    bool canUseLoadingScreen() const { return _canUseLoadingScreen; }

    // ---- Queries ----------------------------------------------------------------------------------
    float fastFaderCurrentP1() const { return _fastFaderCurrentP1; }  // opacity, 0..1
    float fastFaderCurrentP2() const { return _fastFaderCurrentP2; }
    float fastFaderTargetP1() const { return _fastFaderTargetP1; }
    float fastFaderTargetP2() const { return _fastFaderTargetP2; }
    bool fadedToBlack() const { return _fadedToBlack; }  // the slow fade is at black

    // ---- Authoring (the overlay's scene sets these before it starts) ------------------------------
    void SetFadeEvents(Corvo::Common::GameEvents::GameEventData* fadeToBlack,
                       Corvo::Common::GameEvents::GameEventData* fadeFromBlack);
    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    void SetFastFaderImages(engine::Image* playerOne, engine::Image* playerTwo);
    void SetCanvasRect(engine::RectTransform* canvasRect) { _canvasRect = canvasRect; }
    void SetLoadscreenBacking(engine::GameObject* backing) { _loadscreenBacking = backing; }
    void SetLoadingIcon(engine::Image* icon) { _loadingIcon = icon; }
    void SetLoadingScreens(std::vector<LoadingScreen> screens) { _loadingScreens = std::move(screens); }

private:
    void Start() override;
    void Update() override;

    void FadeToBlackReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void FadeFromBlackReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    // Sets the fast target of the player the payload names ("Player" 1 or 2), or of both.
    void SetFastTargets(const Corvo::Common::GameEvents::GameEventInfo& payload, float target);
    void SizeBackgrounds();
    void StepFastFader(float& current, float target, engine::Image* image, float step);
    void ShowLoadingIcon(bool show);

    engine::Ref<engine::RectTransform> _canvasRect;
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _fadeToBlackEvent;
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _fadeFromBlackEvent;
    engine::Ref<engine::Animator> _animator;  // "FadeToBlack" and "FadeFromBlack" triggers
    engine::Ref<engine::Image> _fastFaderImageP1;
    engine::Ref<engine::Image> _fastFaderImageP2;
    engine::Ref<engine::GameObject> _loadscreenBacking;  // only ever hidden here
    std::vector<LoadingScreen> _loadingScreens;
    engine::Ref<engine::Image> _loadingIcon;
    float _fastFaderCurrentP1 = 0, _fastFaderCurrentP2 = 0;  // opacity, 0..1
    float _fastFaderTargetP1 = 0, _fastFaderTargetP2 = 0;    // 0 or 1
    bool _fadedToBlack = false;
    bool _canUseLoadingScreen = false;

    struct State {
        engine::Ref<CameraFadeUI> _instance;
    };
    static engine::ManagerState<State> state;
};
