#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "foundation/events/int_event.h"
#include "foundation/gameevents/game_event_info.h"

class Coin;
class MissionData;
class SaveChunk;

// The coin purse, one whole number shared by both local players for the whole run: raised by coin
// pickups and rewards, lowered by purchases, kept in the save chunk "coins" (integer "Coins"). It
// also turns every live coin pickup, one turn per game second.
//
// A removal never leaves the purse below 0, and no sum wraps: one past the ends of the int range
// stops there, with a warning. A gain reaches the save file a second of real time later (gains in
// that second share the save), or sooner when a removal, a mission's completion or the return to the
// menu saves first.
class Coins {
public:
    using IntEvent = Corvo::Common::Utility::IntEvent;

    static constexpr const char* fileID = "coins";
    // Seconds of real time from a gain to its save: a burst of pickups costs one write, and a
    // pause or a frozen game cannot hold it back.
    static constexpr float kGainSaveDelay = 1.0f;

    // Start-up hook (after the first scene has loaded): makes and registers the chunk, listens to
    // the return to the menu and to the shared coin gain and remove events, starts the spin.
    static void AddListener();

    // ---- The purse --------------------------------------------------------------------------------
    // Adds `amount` (saturating), schedules the save, then raises coinsAddedEvent with `amount`.
    static void AddCoins(int32_t amount);
    // Subtracts `amount`, never below 0; saves at once; then raises coinsRemovedEvent with what was
    // actually taken (a negative amount adds, and the event carries the positive difference).
    static void RemoveCoins(int32_t amount);
    // Saves the "coins" chunk now; a gain still waiting for its save is covered by it.
    static void SaveCoins();

    // ---- Answers ----------------------------------------------------------------------------------
    static void ChunkSaved();    // the purse into "Coins"
    static void ChunkLoaded();   // the purse from "Coins" (0 when absent)
    static void QuitReceived();  // a waiting gain is saved, then the purse goes back to 0
    static void MissionCompleteReceived(MissionData* mission);  // a waiting gain is saved with it
    static void CoinsGainReceived(const Corvo::Common::GameEvents::GameEventInfo& info);    // "Coins"
    static void CoinsRemoveReceived(const Corvo::Common::GameEvents::GameEventInfo& info);  // "Coins"

    // ---- Queries ----------------------------------------------------------------------------------
    static int32_t coins() { return state->_coins; }
    static IntEvent& coinsAddedEvent() { return state->_coinsAddedEvent; }
    static IntEvent& coinsRemovedEvent() { return state->_coinsRemovedEvent; }
    // The live pickups: each adds itself when it starts and removes itself when it is destroyed.
    static std::unordered_set<Coin*>& allCoins() { return state->_allCoins; }
    static SaveChunk* saveChunk() { return state->_saveChunk.get(); }  // none before start-up
    // Whether a gain waits for its save; false too once its routine ended with the host.
    static bool gainSavePending();

private:
    static engine::Routine SpinRoutine();
    static engine::Routine SaveGainRoutine();
    static void CancelGainSave();
    static void SetPurse(int64_t value);  // clamped to the int range, with a warning when it is cut

    struct State {
        int32_t _coins = 0;
        IntEvent _coinsAddedEvent;
        IntEvent _coinsRemovedEvent;
        std::unordered_set<Coin*> _allCoins;
        std::unique_ptr<SaveChunk> _saveChunk;
        engine::RoutineHandle _spinRoutine;
        engine::RoutineHandle _gainSave;  // set while a gain waits for its save
    };
    static engine::ManagerState<State> state;
};
