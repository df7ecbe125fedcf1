#pragma once

#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"

// The component of the scene "MainMenu". It opens at its title screen on the first visit of a run
// and at its menu page on every later one; the return to the main menu can ask for the title
// screen again by clearing `hasLoaded`.
class MainMenu : public engine::Component {
public:
    // The menu has been shown before in this run; false at start.
    static bool hasLoaded() { return state->_hasLoaded; }
    static void SetHasLoaded(bool loaded) { state->_hasLoaded = loaded; }

private:
    struct State {
        bool _hasLoaded = false;
    };
    static engine::ManagerState<State> state;
};
