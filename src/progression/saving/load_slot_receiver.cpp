#include "progression/saving/load_slot_receiver.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "progression/saving/saving.h"
#include "world/crowds/npc_pool.h"

engine::ManagerState<LoadSlotReceiver::State> LoadSlotReceiver::state;

namespace {

bool LeadPlayerInitialized() {
    const std::vector<engine::Ref<Actor>>& players = Actor_Player::players();
    return !players.empty() && players.front() && players.front()->initialized();
}

// The lead player exists and has initialised, then two frames more: his behaviours and the scene's
// owners of saved state have all started by then. Built here, not braced inside the co_await: g++ 12
// destroys a braced wait temporary of a co_await twice.
engine::WaitUntil PlayerReady() {
    return engine::WaitUntil{&LeadPlayerInitialized};
}

}  // namespace

void LoadSlotReceiver::Start() {
    Load();
    NPCPool::PopulatePool();
}

void LoadSlotReceiver::Load() {
    State& s = *state;
    if (s._loadFromSlot) {
        s._loadFromSlot = false;
        s._newGame = false;
        StartRoutine(LoadSlotRoutine());
        return;
    }
    const bool chosen = std::exchange(s._newGame, false);
    if (!chosen)
        engine::Log::Warning(
            "LoadSlotReceiver on \"{}\": the game scene started without New Game or Continue being chosen; "
            "it "
            "plays as a new game, and the saved game is kept.",
            gameObject().name());
    StartRoutine(NewGameRoutine(chosen));
}

engine::Routine LoadSlotReceiver::LoadSlotRoutine() {
    co_await PlayerReady();
    co_await engine::WaitFrames{kFramesAfterPlayer};
    Corvo::Common::GameEvents::GameEventManager::Execute(_triggersOnLoadGame);
}

engine::Routine LoadSlotReceiver::NewGameRoutine(bool clearSlot) {
    co_await PlayerReady();
    co_await engine::WaitFrames{kFramesAfterPlayer};
    // Every owner has its fresh state by now, and every chunk of the slot is written with it.
    if (clearSlot) Saving::ClearActiveSlot();
    Corvo::Common::GameEvents::GameEventManager::Execute(_triggersOnNewGame);
}
