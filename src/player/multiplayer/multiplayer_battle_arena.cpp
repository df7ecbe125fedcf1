/*
 * Runs the versus rounds from two death listeners and one pause routine. Start tries to begin at
 * once and, failing that, leaves a routine waiting until both players have a health. Each death
 * runs the other player's win list and restarts the pause, which revives the players and switches
 * the shared friendly-fire flag. Quitting stops both routines, detaches the listeners and bars a
 * later TryBegin.
 */
#include "player/multiplayer/multiplayer_battle_arena.h"

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/multiplayer/multiplayer.h"

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

namespace {

// Answers null for an index past the list, an empty entry or a player without a health. With one
// player joined, index 1 fails the size check and is never read.
Actor_HealthAndDeath* HealthOfPlayer(size_t index) {
    const auto& players = Actor_Player::players();
    Actor* player = index < players.size() ? players[index].Get() : nullptr;
    return player ? player->GetBehaviour<Actor_HealthAndDeath>() : nullptr;
}

bool TwoPlayersWithHealth() {
    return HealthOfPlayer(0) && HealthOfPlayer(1);
}

}  // namespace

void Multiplayer_BattleArena::Start() {
    if (GameEventData* quit = _quitEvent.Get())
        GameEventManager::AddListener(quit, this, &Multiplayer_BattleArena::QuitGame);
    if (TryBegin()) return;
    // A versus arena entered alone (the second player not joined yet, or gone) would subscribe to
    // nobody's death; it waits for him instead.
    engine::Log::Error(
        "Multiplayer_BattleArena on \"{}\": two players, each with a health, are needed to fight rounds; "
        "the arena waits until they exist.",
        gameObject().name());
    _waitRoutine = StartRoutine(WaitForPlayersRoutine());
}

bool Multiplayer_BattleArena::TryBegin() {
    if (_quit || !TwoPlayersWithHealth()) return false;
    _p1Health = HealthOfPlayer(0);
    // The listeners are crossed: the lead player's death is the second player's win, and the other
    // way round.
    _p1Health->dieEvent().AddListener(this, &Multiplayer_BattleArena::PlayerTwoWin);
    _p2Health = HealthOfPlayer(1);
    _p2Health->dieEvent().AddListener(this, &Multiplayer_BattleArena::PlayerOneWin);
    _started = true;
    GameEventManager::Execute(_triggersOnStart);
    StartMidRound();
    return true;
}

engine::Routine Multiplayer_BattleArena::WaitForPlayersRoutine() {
    engine::WaitUntil ready{&TwoPlayersWithHealth};
    co_await std::move(ready);
    _waitRoutine = {};
    TryBegin();
}

void Multiplayer_BattleArena::StartMidRound() {
    // Stopping first keeps two pauses from overlapping. A second death 2 s into a pause moves
    // friendly fire from 7.5 s to 9.5 s after the first.
    StopMidRound();
    _midRoundRoutine = StartRoutine(MidRoundRoutine());
}

void Multiplayer_BattleArena::StopMidRound() {
    if (_midRoundRoutine) StopRoutine(_midRoundRoutine);
    _midRoundRoutine = {};
}

void Multiplayer_BattleArena::PlayerOneWin(const DamageInfo& /*damageInfo*/) {
    GameEventManager::Execute(_triggersOnP1Win);
    StartMidRound();
}

void Multiplayer_BattleArena::PlayerTwoWin(const DamageInfo& /*damageInfo*/) {
    GameEventManager::Execute(_triggersOnP2Win);
    StartMidRound();
}

void Multiplayer_BattleArena::QuitGame(const GameEventInfo& /*payload*/) {
    _quit = true;
    if (_waitRoutine) StopRoutine(_waitRoutine);
    _waitRoutine = {};
    // The pause must stop before friendly fire is cleared, or its last step could switch it on
    // again after the quit.
    StopMidRound();
    Multiplayer::SetFriendlyFire(false);
    if (Actor_HealthAndDeath* health = _p1Health.Get())
        health->dieEvent().RemoveListener(this, &Multiplayer_BattleArena::PlayerTwoWin);
    if (Actor_HealthAndDeath* health = _p2Health.Get())
        health->dieEvent().RemoveListener(this, &Multiplayer_BattleArena::PlayerOneWin);
    GameEventManager::Execute(_triggersOnQuit);
}

engine::Routine Multiplayer_BattleArena::MidRoundRoutine() {
    // Counted from the death: revival at 3 s, the round-start list at 6 s, friendly fire at 7.5 s.
    // Until the revival the flag keeps the value it had.
    co_await engine::WaitSeconds{kWinnerSeconds};
    if (Actor_HealthAndDeath* health = _p1Health.Get()) health->TryRevive(1);
    if (Actor_HealthAndDeath* health = _p2Health.Get()) health->TryRevive(1);
    Multiplayer::SetFriendlyFire(false);
    co_await engine::WaitSeconds{kRoundStartSeconds};
    GameEventManager::Execute(_triggersOnRoundStart);
    co_await engine::WaitSeconds{kFriendlyFireSeconds};
    Multiplayer::SetFriendlyFire(true);
    _midRoundRoutine = {};
}
