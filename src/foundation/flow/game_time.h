#pragma once

#include <cstddef>
#include <vector>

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
    static void AdjustTimeScale(float scale) { _timeScale = scale; }

    // Queries
    static bool TimeFrozen() { return !shared().timeFreezes.empty(); }
    static float timeScale() { return _timeScale; }
    static const std::vector<GameTimeFreeze*>& timeFreezes() {
        return shared().timeFreezes.requests();
    }  // in order added
    // The engine's time scale the routine applies now: 0 while frozen.
    static float EffectiveTimeScale();

    // Events: time goes from running to stopped, and runs again after the last release.
    static Corvo::Common::Utility::SecureEvent<>& timePauseEvent() { return shared().timePauseEvent; }
    static Corvo::Common::Utility::SecureEvent<>& timeResumeEvent() { return shared().timeResumeEvent; }

    // Back to the start state: no tokens, scale 1, no listeners, no routine.
    static void ResetState();

private:
    static void TimeFreezeDestroyed(GameTimeFreeze* token);  // after a held token has left
    static engine::Routine ApplyTimeScale();

    static inline float _timeScale = 1;  // the game's own speed factor
    // Never destroyed: tokens held in static storage release themselves at program exit, after
    // ordinary statics are gone.
    struct Shared {
        using TimeFreezes = RequestGroup<GameTimeFreeze, GameTimeFreezeRules>;
        TimeFreezes timeFreezes{nullptr, &GameTime::TimeFreezeDestroyed};  // each leaves when released
        Corvo::Common::Utility::SecureEvent<> timePauseEvent;
        Corvo::Common::Utility::SecureEvent<> timeResumeEvent;
    };
    static Shared& shared() {
        static Shared* state = new Shared();
        return *state;
    }
    static inline engine::RoutineHandle _timeScaleRoutine;
};
