#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "foundation/events/secure_event.h"

class Actor;

// The watcher of the players' deaths. Every frame it counts the local players whose health is not
// dead; when there are players and none of them lives it announces it (allPlayersDieEvent), keeps
// allPlayersDead set for kResetDelay game seconds, then clears it and announces the reset on which
// every player is brought back (allPlayersResetEvent), and watches again kResetDelay seconds later.
// A player without a health never counts as living.
class Death {
public:
    static constexpr float kResetDelay = 3;  // game seconds: death to reset, and reset to watching again

    // ---- Queries ----------------------------------------------------------------------------------
    static bool allPlayersDead() { return state->_allPlayersDead; }
    static const std::vector<engine::Ref<Actor>>& alivePlayers() {
        return state->_alivePlayers;
    }  // last count

    // ---- Events -----------------------------------------------------------------------------------
    static Corvo::Common::Utility::SecureEvent<>& allPlayersDieEvent() { return state->_allPlayersDieEvent; }
    static Corvo::Common::Utility::SecureEvent<>& allPlayersResetEvent() {
        return state->_allPlayersResetEvent;
    }

    // ---- Lifecycle --------------------------------------------------------------------------------
    // Start-up hook (after the first scene has loaded): runs the watcher on the routine host for the
    // whole run, across returns to the main menu. Again: the watcher starts over.
    static void Initialize();

private:
    static engine::Routine DeathRoutine();
    static void CountAlivePlayers();

    struct State {
        State() { _alivePlayers.reserve(4); }
        std::vector<engine::Ref<Actor>> _alivePlayers;
        bool _allPlayersDead = false;
        Corvo::Common::Utility::SecureEvent<> _allPlayersDieEvent;
        Corvo::Common::Utility::SecureEvent<> _allPlayersResetEvent;
        engine::RoutineHandle _watcher;
    };
    static engine::ManagerState<State> state;
};
