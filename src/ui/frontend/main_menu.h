#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/core/object.h"
#include "engine/render/post_process_profile.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_receiver.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/input/input_system_menu.h"
#include "ui/menus/offset_grid_layout_group.h"

// The component of the scene "MainMenu", loaded with "Overworld" standing behind it. It opens at its
// title screen on the first visit of a run and at its menu page on every later one; the lead
// player's menu actions pick Continue, New Game, Options, Credits and (on desktop computers) Quit.
// Continue and New Game leave for the game behind a fade; every wait counts real time.
//
// Continue is offered only while the save back end holds the key "slot", which every save of the
// player's chunk writes; it is asked every frame, so a save made or lost meanwhile shows at once.
class MainMenu : public engine::Component {
public:
    enum class MenuMode : uint8_t { TitleScreen = 0, MainMenu = 1, Options = 2 };

    static constexpr float kInputDelay = 1.5f;  // real seconds from creation before input counts
    static constexpr float kLeaveDelay = 1;     // real seconds behind the fade before a scene change
    static constexpr float kSelectedScale = 1.15f;
    static constexpr float kSelectRate = 30, kDeselectRate = 16;  // per game second, of the gap
    static constexpr float kReloadStepSeconds = 0.05f;
    static constexpr const char* kSlotKey = "slot";

    // ---- Designers' settings (before the menu starts) ---------------------------------------------
    struct Layout {
        engine::GameObject* titleScreenCanvas = nullptr;
        engine::GameObject* mainMenuCanvas = nullptr;
        engine::GameObject* optionsMenuCanvas = nullptr;
        engine::GameObject* quitButton = nullptr;
        InputSystem_Menu* inputSystem = nullptr;
        std::vector<engine::Image*> images;               // one per button, in action order
        std::vector<engine::GameObject*> imageSelectors;  // one selection frame per button, same order
        engine::Label* versionNumberText = nullptr;
        Corvo::Common::GameEvents::GameEventTrigger fadeToBlackTrigger;
        Corvo::Common::GameEvents::GameEventTrigger fadeFromBlackTrigger;  // fired once the intro is up
        engine::AudioEmitter* browseFmodEvent = nullptr;
        engine::AudioEmitter* confirmFmodEvent = nullptr;
        engine::AudioEmitter* backFmodEvent = nullptr;
        std::vector<engine::PostProcessProfile*> profiles;
        OffsetGridLayoutGroup* buttonList = nullptr;
    };
    void SetLayout(const Layout& layout);

    // ---- The run's flag ---------------------------------------------------------------------------
    // The menu has been shown before in this run; false at start. The return to the main menu clears
    // it when its payload asks for the title screen.
    static bool hasLoaded() { return state->_hasLoaded; }
    static void SetHasLoaded(bool loaded) { state->_hasLoaded = loaded; }

    // ---- Commands ---------------------------------------------------------------------------------
    void InitializeMenuActions();
    void InputChangeReceived();  // the lead player's device kind again
    void SetMenuMode(MenuMode mode);
    void EnableContinue();
    void DisableContinue();
    void SelectLoadGame();
    void SelectNewGame();
    void ProceedWithNewGame(const Corvo::Common::GameEvents::GameEventInfo& payload);  // payload ignored
    void SelectOptions();
    void SelectCredits();
    void SelectQuit();
    void PauseInput(float seconds);
    // Queues a reload of the scene. Reloads run one at a time in the order queued; the queue lives on
    // the routine host, since each reload unloads the menu that asked for it.
    void QueueRoutine();

    // ---- Queries ----------------------------------------------------------------------------------
    bool CanUseMenu() const;  // neither while a platform popup shows nor during the input delay
    MenuMode menuMode() const { return _menuMode; }
    InputSystem_Menu* inputSystem() const { return _inputSystem.Get(); }
    int menuIndex() const { return _menuIndex; }
    int actionCount() const { return static_cast<int>(_menuActions.size()); }
    bool canContinue() const { return _canContinue; }
    bool fadedFromBlack() const { return _fadedFromBlack; }
    static int reloadsQueued() { return state->reloadSceneQueue; }
    Corvo::Common::Utility::SecureEvent<MenuMode>& menuModeChangedEvent() { return menuModeChangedEvent_; }

private:
    using Action = void (MainMenu::*)();

    void Start() override;
    void Update() override;
    void UpdateProfiles();
    void UpdateButtons();
    void RunAction(int index);
    static void Play(const engine::Ref<engine::AudioEmitter>& emitter);
    bool SlotExists() const;
    engine::Routine LoadGameRoutine();
    static engine::Routine NewGameRoutine(Corvo::Common::GameEvents::GameEventTrigger fadeToBlack,
                                          Corvo::Common::GameEvents::GameEventTrigger fadeFromBlack);
    static engine::Routine ReloadScene();

    engine::Ref<engine::GameObject> _titleScreenCanvas;
    engine::Ref<engine::GameObject> _mainMenuCanvas;
    engine::Ref<engine::GameObject> _optionsMenuCanvas;
    engine::Ref<engine::GameObject> _quitButton;
    engine::Ref<InputSystem_Menu> _inputSystem;
    std::vector<engine::Ref<engine::Image>> _images;
    std::vector<engine::Ref<engine::GameObject>> _imageSelectors;
    engine::Ref<engine::Label> _versionNumberText;
    Corvo::Common::GameEvents::GameEventTrigger _fadeToBlackTrigger;
    Corvo::Common::GameEvents::GameEventTrigger _fadeFromBlackTrigger;
    engine::Ref<engine::AudioEmitter> _browseFmodEvent;
    engine::Ref<engine::AudioEmitter> _confirmFmodEvent;
    engine::Ref<engine::AudioEmitter> _backFmodEvent;
    std::vector<engine::Ref<engine::PostProcessProfile>> _profiles;
    engine::Ref<OffsetGridLayoutGroup> _buttonList;
    std::map<int, Action> _menuActions;
    int _menuIndex = 0;
    float _readyForInputDelayTimer = kInputDelay;  // real seconds; the menu is usable below 0
    bool _fadedFromBlack = false;
    bool _canContinue = false;
    Corvo::Common::Utility::SecureEvent<MenuMode> menuModeChangedEvent_;
    MenuMode _menuMode = MenuMode::TitleScreen;

    struct State {
        bool _hasLoaded = false;
        int reloadSceneQueue = 0;  // reloads queued, the running one included
    };
    static engine::ManagerState<State> state;
};

// Answers the confirmation of a new game over a saved one: its game event starts the new game.
class EventReceiver_StartNewGame : public GameEventReceiver {
public:
    void SetMainMenu(MainMenu* mainMenu) { _mainMenu = mainMenu; }
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

private:
    engine::Ref<MainMenu> _mainMenu;
};
