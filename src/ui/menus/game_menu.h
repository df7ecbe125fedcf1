#pragma once

#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "player/actor/actor.h"
#include "player/input/actor_input.h"
#include "ui/menus/game_menu_page.h"

// The root component of the scene "GameMenu", the pause menu: a carousel of pages the lead player
// tabs through, over the frozen game with every HUD hidden. Back (unless the page uses it) or pause
// closes it: the menu fades out, unloads its own scene and unpauses the game. Other subsystems read
// `open`: the cameras switch the player views off and interaction and the phone refuse while it is set.
//
// The pages, their headers and the header labels are parallel lists in carousel order; the second
// page is the start page. Every wait and slide runs in real time, since game time is frozen.
class GameMenu : public engine::Component {
public:
    static constexpr int kStartPageIndex = 1;
    static constexpr float kWideAspect = 1.7777778f;  // wider than 16:9: the scalers match height
    static constexpr float kFadeSeconds = 0.25f;      // real seconds behind the fast fade

    // ---- The global flag --------------------------------------------------------------------------
    // True while the pause menu is opening, open or closing; false at start.
    static bool open() { return state->_open; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Starts closing, once: raises closeEvent, then runs the closing sequence on the shared routine
    // host, which outlives the menu's scene.
    void Resume();
    // Shows or hides every player HUD together with the global HUD.
    static void SetHudActive(bool active);

    // ---- Queries ----------------------------------------------------------------------------------
    // (x times 1.5 canvas widths, y canvas heights): where a page of alignment index x stands.
    engine::Vector2 GetCanvasPositionFromNormalized(const engine::Vector2& point) const;
    GameMenuPage* currentPage() const;  // none while the menu has no pages
    int currentPageIndex() const { return _currentPageIndex; }
    Actor_Input* input() const { return _input.Get(); }  // the lead player's, read by the pages
    Corvo::Common::Utility::SecureEvent<>& closeEvent() { return closeEvent_; }

    // ---- Authoring (before the menu wakes) --------------------------------------------------------
    struct Layout {
        engine::Canvas* canvas = nullptr;
        engine::RectTransform* canvasTransform = nullptr;           // page spacing is measured on it
        std::vector<GameMenuPage*> pages;                           // in carousel order
        std::vector<engine::RectTransform*> headerTransforms;       // one tab header per page
        engine::RectTransform* headerSelectionTransform = nullptr;  // a sibling of the headers
        std::vector<engine::Label*> headerTexts;                    // one label per page
        engine::Color normalTextColor{1, 1, 1, 1};
        engine::Color highlightedTextColor{1, 0.75f, 0.1f, 1};
        Corvo::Common::GameEvents::GameEventData* resumeEvent = nullptr;  // raising it closes the menu
        engine::AudioEmitter* tabSound = nullptr;
        engine::AudioEmitter* backSound = nullptr;
        engine::GameObject* tutorialRoot = nullptr;
        engine::CanvasScaler* pagesScaler = nullptr;
        engine::CanvasScaler* headerScaler = nullptr;
        engine::Canvas* bgCanvas = nullptr;  // its rectangle follows the menu canvas's size
        Actor* playerActor = nullptr;        // the scene's fallback when no player exists
    };
    void SetLayout(const Layout& layout);

    // The return to the main menu: the unpause trigger, and `open` cleared.
    void QuitReceived();

private:
    void Awake() override;  // the menu is created: open, pages initialised, HUDs hidden
    void Update() override;
    void OnDestroy() override;  // as QuitReceived
    void SwitchPage(int direction);
    void ResumeReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void QuitMissionEvent(const Corvo::Common::GameEvents::GameEventInfo& payload);
    static engine::Routine CloseRoutine();

    friend class GameMenuReceiver;  // sets `open` as the opening starts

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _canvasTransform;
    std::vector<engine::Ref<GameMenuPage>> _gameMenuPages;
    std::vector<engine::Ref<engine::RectTransform>> _headerTransforms;
    engine::Ref<engine::RectTransform> _headerSelectionTransform;
    std::vector<engine::Ref<engine::Label>> _headerTexts;
    engine::Color _normalTextColor{1, 1, 1, 1};
    engine::Color _highlightedTextColor{1, 0.75f, 0.1f, 1};
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _resumeEvent;
    engine::Ref<engine::AudioEmitter> _tabFmodEvent;
    engine::Ref<engine::AudioEmitter> _backFmodEvent;
    engine::Ref<engine::GameObject> _tutorialRoot;
    engine::Ref<engine::CanvasScaler> _pagesScaler;
    engine::Ref<engine::CanvasScaler> _headerScaler;
    engine::Ref<engine::Canvas> _bgCanvas;
    int _currentPageIndex = kStartPageIndex;
    engine::Ref<Actor> _playerActor;
    engine::Ref<Actor_Input> _input;
    Corvo::Common::Utility::SecureEvent<> closeEvent_;
    bool _closing = false;  // Resume has run: a menu closes once

    struct State {
        bool _open = false;
    };
    static engine::ManagerState<State> state;
};
