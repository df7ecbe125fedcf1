#pragma once

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"

class Actor;

// The one record of local two-player play: whether a second player takes part, whether the screen
// is split between the two, and whether the players may hurt each other. Switching the mode only
// changes the flags and raises the events; the watcher, a routine on the routine host for the whole
// run, sees the change at its next pass outside the pause menu and spawns or removes the second
// player and his HUD, and keeps both HUDs laid out for the current split every frame.
//
// The lead player is always the first of the player list (Actor_Player); the second player is the
// actor the watcher spawns, with player index 1 and the damage team Player2.
class Multiplayer {
public:
    // ---- State ------------------------------------------------------------------------------------
    static bool multiplayer() { return state->_multiplayer; }                // two-player mode is on
    static bool cameraSplit() { return state->_cameraSplit; }                // only ever while multiplayer
    static bool canAttackEachOther() { return state->_canAttackEachOther; }  // friendly fire; off at start
    static engine::GameObject* player2Object() {
        return state->_player2Object.Get();
    }                                                                             // spawned second player
    static engine::GameObject* player2HUD() { return state->_player2HUD.Get(); }  // his HUD

    // ---- Commands ---------------------------------------------------------------------------------
    // On: raises startMultiplayerEvent, splits the screen, sets "Multiplayer.Enabled" to 1. Again
    // while on: the same once more (which also ends an unsplit made by another subsystem); the
    // watcher spawns nothing new.
    static void BeginMultiplayer();
    // Off: raises stopMultiplayerEvent, unsplits, sets "Multiplayer.Enabled" to 0.
    static void EndMultiplayer();
    static void SplitCamera();    // only while multiplayer is on
    static void UnsplitCamera();  // conversations and some set pieces, for their duration
    static void SetFriendlyFire(bool canAttackEachOther);

    // ---- Events -----------------------------------------------------------------------------------
    static Corvo::Common::Utility::SecureEvent<>& startMultiplayerEvent() {
        return state->_startMultiplayerEvent;
    }
    static Corvo::Common::Utility::SecureEvent<>& stopMultiplayerEvent() {
        return state->_stopMultiplayerEvent;
    }

    // ---- Lifecycle --------------------------------------------------------------------------------
    // Start-up hook, after the first scene has loaded: runs the watcher on the routine host, listens
    // to the return to the main menu, and sets the far-world shader values to their single-view
    // defaults.
    static void InitializeMultiplayer();
    // Return to the main menu: the mode ends and every flag clears; the next game starts single.
    static void QuitReceived();

    static constexpr const char* kEnabledValue = "Multiplayer.Enabled";

private:
    static engine::Routine MultiplayerListenerRoutine();
    static bool SpawnPlayerTwo();  // false: no lead player yet, the change stays pending
    static void RemovePlayerTwo();
    static void LayOutHUDs();
    static void ResetFarWorldValues();

    struct State {
        engine::Ref<engine::GameObject> _player2Object;
        engine::Ref<engine::GameObject> _player2HUD;
        engine::Ref<Actor> _player2Actor;   // spawned, waiting one frame for his HUD
        bool _previousMultiplayer = false;  // the value the watcher last acted on
        bool _multiplayer = false;
        bool _cameraSplit = false;
        bool _canAttackEachOther = false;
        Corvo::Common::Utility::SecureEvent<> _startMultiplayerEvent;
        Corvo::Common::Utility::SecureEvent<> _stopMultiplayerEvent;
        engine::RoutineHandle _watcher;
    };
    static engine::ManagerState<State> state;
};
