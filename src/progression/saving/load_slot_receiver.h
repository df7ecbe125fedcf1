#pragma once

#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

// The game scene's choice between a new game and a continued one, made when the scene starts: once
// the lead player exists and has initialised, and two frames more, it runs the designers' triggers
// for that case. The slot's content is not loaded here: the world-scene change that follows sees
// `useSlot`, loads the slot and waits for its chunks.
//
// The main menu's choice travels in three flags. Continue sets `loadFromSlot` (consumed here) and
// `useSlot` (consumed by the next world-scene change); New Game clears both and sets `newGame`
// (consumed here), and only then is the stored game overwritten with the fresh state. A start of
// the game scene that was neither (a scene loaded straight from a tool, or a second start of the
// scene in one run) plays the new-game triggers and leaves the stored game alone.
class LoadSlotReceiver : public engine::Component {
public:
    static constexpr int kFramesAfterPlayer = 2;

    // Designers' settings.
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnLoadGame;  // a saved game is continued
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnNewGame;   // a new game starts

    // Consumes the menu's choice and starts the routine for it.
    void Load();

    // Queries
    static bool useSlot() { return state->_useSlot; }
    static bool loadFromSlot() { return state->_loadFromSlot; }
    static bool newGame() { return state->_newGame; }
    // Written by the main menu (Continue: the two load flags; New Game: newGame) and by the
    // world-scene change, which clears useSlot once it has waited for the slot.
    static void SetUseSlot(bool useSlot) { state->_useSlot = useSlot; }
    static void SetLoadFromSlot(bool loadFromSlot) { state->_loadFromSlot = loadFromSlot; }
    static void SetNewGame(bool newGame) { state->_newGame = newGame; }

private:
    void Start() override;  // Load, then the pedestrian pool is filled
    engine::Routine LoadSlotRoutine();
    // `clearSlot`: the player chose New Game, so the stored game is replaced.
    engine::Routine NewGameRoutine(bool clearSlot);

    struct State {
        bool _useSlot = false;
        bool _loadFromSlot = false;
        bool _newGame = false;
    };
    static engine::ManagerState<State> state;
};
