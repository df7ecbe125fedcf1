#pragma once

#include "engine/runtime/manager_state.h"

// The one global flag that says a scripted scene plays. The letterbox, the credits, a minigame and
// the reward crystal's reveal write it; jumping, interacting, transforming, attacking and the
// animation's move speed refuse or stand still while it is set. The return to the main menu clears
// it.
class Cutscenes {
public:
    static bool inCutscene() { return state->_inCutscene; }  // false at start
    static void SetInCutscene(bool inCutscene) { state->_inCutscene = inCutscene; }

    // Start-up hook (after the first scene has loaded): listens to the return to the main menu.
    static void Initialize();
    static void QuitReceived();  // clears the flag

private:
    struct State {
        bool _inCutscene = false;
    };
    static engine::ManagerState<State> state;
};
