#pragma once

#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"

// The root component of the scene "GameMenu", the pause menu. Other subsystems read `open`: the
// cameras switch the player views off and interaction and the phone refuse while it is set.
class GameMenu : public engine::Component {
public:
    // True while the pause menu is opening, open or closing; false at start.
    static bool open() { return state->_open; }

private:
    // The menu exists exactly while its scene is loaded: it is open from its creation, and the
    // unload of its scene (closing, or the return to the main menu) ends it.
    void Awake() override { state->_open = true; }
    void OnDestroy() override { state->_open = false; }

    struct State {
        bool _open = false;
    };
    static engine::ManagerState<State> state;
};
