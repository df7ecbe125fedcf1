#pragma once

#include <utility>

#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

// A countdown that missions and minigames use, shown by the mission timer HUD. It counts game time,
// and holds while any player's conversation stops gameplay. Starting and ending it announce it on
// the shared timer game event ("Enable", "TimerObject": this scene object) and fire its own triggers,
// each with its own delay counted from then.
class Mission_Timer : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    void ActivateTimer();  // (re)starts from the full time
    void PauseTimer();     // stops counting; the time left is kept
    void ResumeTimer();    // counts on from the time left
    void EndTimer();       // over: inactive, no time left

    // ---- Queries ----------------------------------------------------------------------------------
    bool timerActive() const { return _timerActive; }
    float currentTime() const { return _currentTime; }  // game seconds left

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTimerStartedEvents(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _timerStartedEvents = std::move(triggers);
    }
    void SetTimerOverEvents(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _timerOverEvents = std::move(triggers);
    }
    void SetTime(float seconds) { _time = seconds; }
    void SetActivateOnStart(bool activate) { _activateOnStart = activate; }

private:
    void Start() override;  // activates the timer when it is meant to start by itself
    void Update() override;
    void Announce(bool enable, const Corvo::Common::GameEvents::GameEventTriggerList& triggers);

    Corvo::Common::GameEvents::GameEventTriggerList _timerStartedEvents;
    Corvo::Common::GameEvents::GameEventTriggerList _timerOverEvents;
    float _time = 0;  // game seconds to count down
    bool _activateOnStart = false;
    bool _timerActive = false;
    float _currentTime = 0;  // game seconds
};
