#pragma once

#include <utility>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/input/input_system_menu.h"

// The component of a credits scene: scrolls its credits panel up at a set speed for a set time,
// with every HUD hidden and gameplay held by the cutscene flag, then fades to black and either goes
// back to the main menu (with the overworld behind it) or runs its end triggers.
//
// The roll counts game time. While skipping is allowed and confirm is held, time and the panel both
// run ten times as fast, so a skipped roll ends sooner but has moved the panel just as far.
class CreditsController : public engine::Component {
public:
    static constexpr float kSkipFactor = 10;
    static constexpr float kFadeStepSeconds = 0.25f;  // real seconds before and after the fade to black

    // ---- Designers' settings (before the component starts) ----------------------------------------
    void SetScrollSpeed(float unitsPerSecond) { _scrollSpeed = unitsPerSecond; }
    void SetScrollLength(float seconds) { _scrollLength = seconds; }
    void SetCreditsScroller(engine::RectTransform* panel) { _creditsScroller = panel; }
    void SetAllowSkip(bool allowSkip) { _allowSkip = allowSkip; }
    void SetBackToMainMenu(bool backToMainMenu) { _backToMainMenu = backToMainMenu; }
    void SetInputSystem(InputSystem_Menu* input) { _inputSystem = input; }
    void SetTriggersOnEnd(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _triggersOnEnd = std::move(triggers);
    }

    // ---- Commands ---------------------------------------------------------------------------------
    void InputChangeReceived();  // the lead player's device kind again

    // ---- Queries ----------------------------------------------------------------------------------
    float scrollLength() const { return _scrollLength; }
    bool backToMainMenu() const { return _backToMainMenu; }
    float timer() const { return _timer; }         // game seconds of the roll, skipping counted tenfold
    bool scrolling() const { return _scrolling; }  // from the cutscene flag's set until its clear
    bool finished() const { return _finished; }    // the ending (menu or triggers) has been started

private:
    void Start() override;
    engine::Routine CreditsRoutine();

    float _scrollSpeed = 0;   // layout units per game second, upwards
    float _scrollLength = 0;  // game seconds at normal speed
    engine::Ref<engine::RectTransform> _creditsScroller;
    bool _allowSkip = false;
    bool _backToMainMenu = false;
    engine::Ref<InputSystem_Menu> _inputSystem;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnEnd;  // run when not going back to the menu

    float _timer = 0;
    bool _scrolling = false;
    bool _finished = false;
};
