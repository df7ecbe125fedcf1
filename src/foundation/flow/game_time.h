#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "foundation/events/secure_event.h"
#include "foundation/flow/game_time_freeze.h"
#include "foundation/utility/request_group.h"

struct GameTimeFreezeRules {
    static constexpr RequestOrder order = RequestOrder::AsAdded;
    static constexpr std::size_t typical = 4;  // pause, menu, popup, emergency load
    static constexpr RequestGroupWords words{
        .group = "GameTime",
        .operation = "AddTimeFreeze",
        .kind = "time freeze",
        .noun = "token",
        .remedy = "Make a fresh GameTimeFreeze each time game time must stop.",
        .refusal = "was added after it was destroyed and is refused; it could never be released."};
};

class ApplicationConfigData;

// How fast game time runs. While any freeze token is held game time stands still; otherwise it runs
// at the game's own scale times the configured scale of the application configuration. The engine's
// time scale is written once per frame by a routine on the routine host, so a token added during a
// frame stops time from that frame's step of the routine on.
class GameTime {
public:
    // Start-up hook (after the first scene has loaded): starts the per-frame time-scale routine.
    static void Initialize();

    // Holds `token` until it is destroyed. The first token raises timePauseEvent (before it is
    // held). A token already held is held once. A destroyed token is refused with an error: it
    // could never be released and would stop time for good.
    static void AddTimeFreeze(GameTimeFreeze& token);
    // Sets the game's own speed factor (the trailer tools do).
    static void AdjustTimeScale(float scale) { state->_timeScale = scale; }

    // Queries
    static bool TimeFrozen() { return !state->timeFreezes.empty(); }
    static float timeScale() { return state->_timeScale; }
    static const std::vector<GameTimeFreeze*>& timeFreezes() {  // in order added
        return state->timeFreezes.requests();
    }
    // The engine's time scale the routine applies now: 0 while frozen.
    static float EffectiveTimeScale();

    // Events: time goes from running to stopped, and runs again after the last release.
    static Corvo::Common::Utility::SecureEvent<>& timePauseEvent() { return state->timePauseEvent; }
    static Corvo::Common::Utility::SecureEvent<>& timeResumeEvent() { return state->timeResumeEvent; }

private:
    static void TimeFreezeDestroyed(GameTimeFreeze* token);  // after a held token has left
    static engine::Routine ApplyTimeScale();

    // Each new runtime starts with no tokens, scale 1, no listeners and no routine.
    struct State {
        using TimeFreezes = RequestGroup<GameTimeFreeze, GameTimeFreezeRules>;
        float _timeScale = 1;                                              // the game's own speed factor
        TimeFreezes timeFreezes{nullptr, &GameTime::TimeFreezeDestroyed};  // each leaves when released
        Corvo::Common::Utility::SecureEvent<> timePauseEvent;
        Corvo::Common::Utility::SecureEvent<> timeResumeEvent;
        engine::RoutineHandle _timeScaleRoutine;
        // Looked up once when the routine starts: a missing asset is reported once, not every frame.
        engine::Ref<ApplicationConfigData> config;
    };
    static engine::ManagerState<State> state;
};
