#pragma once

#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"

// The game scene's choice between a new game and a continued one. Its two flags carry the main
// menu's load choice into the game scene: `loadFromSlot` for the game scene's own start, `useSlot`
// for the next world-scene change, which loads the slot, waits for its chunks and then clears it.
class LoadSlotReceiver : public engine::Component {
public:
    static bool useSlot() { return state->_useSlot; }
    static bool loadFromSlot() { return state->_loadFromSlot; }
    // The main menu sets both on Continue and clears both on New Game.
    static void SetUseSlot(bool useSlot) { state->_useSlot = useSlot; }
    static void SetLoadFromSlot(bool loadFromSlot) { state->_loadFromSlot = loadFromSlot; }

private:
    struct State {
        bool _useSlot = false;
        bool _loadFromSlot = false;
    };
    static engine::ManagerState<State> state;
};
