#pragma once

#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "progression/economy/item_data.h"

// The three stat boosts the boost items give: a timer, the length of the last boost started and the
// points it adds, per stat. Combat reads the points through Stats. A boost runs while its strength
// is above 0; the countdown counts game seconds, so it stands still while game time is frozen
// (pause, popups) and while the lead player's conversation stops gameplay. Nothing is saved:
// boosts end on the return to the main menu and a continued game starts without them.
class Consumables {
public:
    // Normal and XL boosts: game seconds and points.
    static constexpr float kNormalTime = 120;
    static constexpr int kNormalStrength = 4;
    static constexpr float kXLTime = 200;
    static constexpr int kXLStrength = 7;

    // Start-up hook (after the first scene has loaded): the return to the menu and the countdown.
    static void AddListener();

    // ---- Items ------------------------------------------------------------------------------------
    // One of the six boost items of the global references (compared by identity).
    static bool IsConsumable(const ItemData* item);
    // A running boost of a stat blocks both boosts of that stat; every other item may always be used.
    static bool CanUseConsumable(const ItemData* item);
    // A boost item (re)starts its stat's boost, replacing what ran; then useConsumableEvent is raised
    // with the item, whatever it is.
    static void UseConsumable(ItemData* item);
    // False without a player, and while the lead player's conversation stops gameplay.
    static bool TimersCountingDown();

    // ---- State ------------------------------------------------------------------------------------
    static float powerTimer() { return state->powerTimer; }  // game seconds left; counts down to -1
    static float healthTimer() { return state->healthTimer; }
    static float luckTimer() { return state->luckTimer; }
    static float powerMaxTime() { return state->powerMaxTime; }  // the last boost's length
    static float healthMaxTime() { return state->healthMaxTime; }
    static float luckMaxTime() { return state->luckMaxTime; }
    static int powerStrength() { return state->powerStrength; }  // points added, 0 while idle
    static int healthStrength() { return state->healthStrength; }
    static int luckStrength() { return state->luckStrength; }
    static ItemDataEvent& useConsumableEvent() { return state->useConsumableEvent; }

    static void QuitReceived();  // timers and strengths to 0; the lengths stay

private:
    enum class Stat { None, Power, Health, Luck };
    struct Boost {
        Stat stat = Stat::None;
        float time = 0;
        int strength = 0;
    };
    static Boost BoostOf(const ItemData* item);
    static engine::Routine CountdownRoutine();

    struct State {
        float powerTimer = 0;
        float healthTimer = 0;
        float luckTimer = 0;
        float powerMaxTime = 0;
        float healthMaxTime = 0;
        float luckMaxTime = 0;
        int powerStrength = 0;
        int healthStrength = 0;
        int luckStrength = 0;
        ItemDataEvent useConsumableEvent;
        engine::RoutineHandle countdown;
    };
    static engine::ManagerState<State> state;
};
