#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/label.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/actor/actor.h"
#include "player/input/actor_input.h"

// A title and a text over the whole screen for the lead player, one at a time: the prompt template
// (named by the global references) is made on OpenUI and removed by CloseUI. Menu confirm dismisses
// it once it has been up for 0.75 s of real time; its own pause and unpause triggers run as it
// starts and as it goes. Returning to the main menu closes it.
class FullScreenPromptUI : public engine::Component {
public:
    static constexpr float kConfirmGuard = 0.75f;   // real seconds before confirm counts
    static constexpr float kDismissSeconds = 0.5f;  // real seconds of the "Close" animation
    static constexpr float kTimeCap = 10;           // real seconds; the open time counts no further

    // ---- The one prompt ---------------------------------------------------------------------------
    // Opens a prompt for `controlActor` unless one is open. A missing template is logged and opens nothing.
    static void OpenUI(Actor* controlActor, const std::string& title, const std::string& text);
    static bool CanOpenUI(Actor* = nullptr) { return !state->_uiOpen; }  // actor ignored
    // Blocks the control actor's character input for 2 frames, forgets it and removes the prompt.
    static void CloseUI();
    static bool uiOpen() { return state->_uiOpen; }
    static FullScreenPromptUI* currentUI() { return state->_currentUI.Get(); }

    // ---- Queries ----------------------------------------------------------------------------------
    float timeSinceUIOpen() const { return _timeSinceUIOpen; }

    // ---- Authoring (on the template) --------------------------------------------------------------
    struct Layout {
        Corvo::Common::GameEvents::GameEventTrigger pauseTrigger, unpauseTrigger;
        engine::Animator* uiAnimator = nullptr;  // may be none
        engine::Label* titleText = nullptr;
        engine::Label* textText = nullptr;
    };
    void SetLayout(const Layout& layout);

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void QuitReceived();  // the return to the main menu
    engine::Routine DismissRoutine();

    Corvo::Common::GameEvents::GameEventTrigger _pauseTrigger;
    Corvo::Common::GameEvents::GameEventTrigger _unpauseTrigger;
    engine::Ref<engine::Animator> _uiAnimator;
    engine::Ref<engine::Label> _titleText;
    engine::Ref<engine::Label> _textText;
    engine::Ref<Actor_Input> _input;
    engine::RoutineHandle _dismissRoutine;  // the running dismissal, empty when none
    float _timeSinceUIOpen = 0;             // real seconds, capped at kTimeCap

    struct State {
        engine::Ref<FullScreenPromptUI> _currentUI;
        bool _uiOpen = false;
        engine::Ref<Actor> _controlActor;
        std::string _title;
        std::string _text;
    };
    static engine::ManagerState<State> state;
};
