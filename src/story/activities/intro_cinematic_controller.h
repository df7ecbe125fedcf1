#pragma once

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

namespace engine {
class TimelinePlayer;
}
class InputSystem_Menu;

// The intro of a new game, in the scene "Cinematic": plays its timeline, lets the lead player skip
// it with confirm, and then moves on to "Game" behind a fade with one scene transition, which also
// unloads the intro's own scene and the overworld behind it. Every wait counts real time, so a
// frozen game time does not hold the intro.
//
// The end starts once: by a skip after the first half second, or by the timeline's own stop when
// the intro has run at least ten seconds. A timeline that stops sooner leaves the player in the
// intro until he presses confirm.
class IntroCinematicController : public engine::Component {
public:
    static constexpr float kSkipDelay = 0.5f;     // real seconds before confirm skips
    static constexpr float kShortestEnding = 10;  // real seconds before the timeline's stop ends the intro
    static constexpr float kTimerCap = 100;       // real seconds
    static constexpr float kFadeSeconds = 1;      // real seconds behind the fade before the transition

    // ---- Designers' settings (before the intro starts) --------------------------------------------
    void SetPlayableDirector(engine::TimelinePlayer* timeline);
    void SetInputSystem(InputSystem_Menu* input);

    // ---- Commands ---------------------------------------------------------------------------------
    // Subscribed to the timeline's stop: ends the intro once it has run kShortestEnding seconds.
    void EndOfCinematicReached(engine::TimelinePlayer& timeline);
    // Starts the closing sequence; only the first call acts.
    void EndCinematic();

    // ---- Queries ----------------------------------------------------------------------------------
    bool videoOver() const { return _videoOver; }  // the end has begun
    float timer() const { return _timer; }         // real seconds since the start, at most kTimerCap

private:
    void Start() override;
    void Update() override;
    engine::Routine StartCinematicRoutine();
    engine::Routine EndOfCinematicRoutine();

    engine::Ref<engine::TimelinePlayer> _playableDirector;
    engine::Ref<InputSystem_Menu> _inputSystem;
    bool _videoOver = false;
    float _timer = 0;
};
