#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "foundation/events/int_event.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/localisation/lingva_data.h"
#include "story/conversations/conversation_action.h"

class Actor_Grapple;
class Actor_Input;
class Actor_Overload;
class Actor_RailGrind;
class Actor_SuperSpeed;
class GrindRail;
class Actor_Transformation;

// A tutorial window: the control player presses a sequence of buttons (or uses an ability), then,
// after a 2-second pause, the completion triggers run and the conversation moves on. It never ends
// by itself otherwise; a stop of the conversation cancels it.
class ConAct_TutorialPrompt : public ConversationAction {
public:
    enum class ButtonPress : int32_t {
        None = 0,
        Move = 1,
        Look = 2,
        Jump = 3,
        Dodge = 4,
        AttackLight = 5,
        AttackHeavy = 6,
        Ability1 = 7,
        Ability2 = 8,
        Pause = 9,
        AlienFavorite = 10
    };
    enum class Ability : int32_t {
        None = 0,
        SuperSpeed = 1,
        Grind = 2,
        Grapple = 3,
        Overload = 4,
        AlienSelect = 5
    };

    // Carries the window's header, body and the buttons to press.
    class TutorialEvent
        : public Corvo::Common::Utility::SecureEvent<Corvo::Lingva::LingvaData*, Corvo::Lingva::LingvaData*,
                                                     std::vector<ButtonPress>> {};

    static constexpr float kCompletePause = 2;  // game seconds between completion and the end

    void Initialize() override;
    engine::Routine ActionRoutine() override;
    engine::Color GetNodeColor() const override;

    // ---- Operations -------------------------------------------------------------------------------
    void ButtonPressed();  // the current step was pressed
    void Complete();       // starts the pending completion unless one is pending
    bool ButtonWasPressed(ButtonPress button) const;
    void InitializeAbility();

    // ---- Run-time ---------------------------------------------------------------------------------
    int32_t index() const { return _index; }
    bool complete() const { return _complete; }
    TutorialEvent& startEvent() { return _startEvent; }
    Corvo::Common::Utility::IntEvent& pressEvent() { return _pressEvent; }
    Corvo::Common::Utility::SecureEvent<>& endEvent() { return _endEvent; }
    Corvo::Common::Utility::SecureEvent<>& cancelEvent() { return _cancelEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTexts(Corvo::Lingva::LingvaData* header, Corvo::Lingva::LingvaData* body) {
        _header = header;
        _body = body;
    }
    void SetButtonPresses(std::vector<ButtonPress> presses) { _buttonPresses = std::move(presses); }
    void SetCancelComboPresses(std::vector<ButtonPress> presses) { _cancelComboPresses = std::move(presses); }
    void SetButtonTimeouts(std::vector<float> seconds) { _buttonTimeouts = std::move(seconds); }
    void SetAbility(Ability ability) { _ability = ability; }
    void SetCompleteEventTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _completeEventTriggers = std::move(triggers);
    }
    void SetQuickProgress(bool quick) { _quickProgress = quick; }

private:
    void OnDestroy() override;  // unfinished: cancelEvent
    engine::Routine CompleteRoutine();
    void AbilityUsed(bool) { Complete(); }
    void OverloadUsed() { Complete(); }
    void GrappleLatched() { Complete(); }
    void GrindUsed(GrindRail*) { Complete(); }
    void SuperSpeedCharged() { Complete(); }

    engine::Ref<Corvo::Lingva::LingvaData> _header, _body;
    std::vector<ButtonPress> _buttonPresses;       // the sequence, step by step
    std::vector<ButtonPress> _cancelComboPresses;  // entry i: a press that restarts the sequence at step i
    std::vector<float> _buttonTimeouts;            // entry i: seconds allowed for step i; 0 no limit
    Ability _ability = Ability::None;              // set: the ability's use completes it
    Corvo::Common::GameEvents::GameEventTriggerList _completeEventTriggers;
    bool _quickProgress = false;             // no pause before the end
    engine::Ref<Actor_Input> _input;         // the control player's
    int32_t _index = 0;                      // the current step
    float _timer = 0;                        // game seconds left for the current step
    engine::RoutineHandle _completeRoutine;  // the pending completion
    bool _complete = false;
    bool _AbilityInitialized = false;
    engine::Ref<Actor_Transformation> _abilitySource;  // whose wheel signal it listens to
    engine::Ref<Actor_Overload> _overloadSource;       // whose overload signal it listens to
    engine::Ref<Actor_Grapple> _grappleSource;         // whose latch signal it listens to
    engine::Ref<Actor_RailGrind> _grindSource;         // whose grind start it listens to
    engine::Ref<Actor_SuperSpeed> _superSpeedSource;   // whose charge start it listens to
    TutorialEvent _startEvent;
    Corvo::Common::Utility::IntEvent _pressEvent;
    Corvo::Common::Utility::SecureEvent<> _endEvent;
    Corvo::Common::Utility::SecureEvent<> _cancelEvent;
};
