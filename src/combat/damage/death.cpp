/*
 * Runs one endless routine that recounts the living players each frame and turns "players exist
 * but none lives" into a die event followed by a reset event. The count, the flag and the
 * routine's handle sit in one shared state, which the static queries read. Counting pauses during
 * both waits, so the last count stays empty until watching resumes.
 */
#include "combat/damage/death.h"

#include "combat/damage/actor_health_and_death.h"
#include "engine/runtime/startup.h"
#include "foundation/utility/coroutine_runner.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"

engine::ManagerState<Death::State> Death::state;

namespace {

// Constructing this constant registers Initialize with the start-up phase.
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Death.Initialize", &Death::Initialize);

}  // namespace

void Death::Initialize() {
    // Stopping the old watcher first keeps two from running and announcing each death twice.
    Corvo::Common::Utility::CoroutineRunner::StopCoroutine(state->_watcher);
    state->_watcher = Corvo::Common::Utility::CoroutineRunner::RunCoroutine(DeathRoutine());
}

void Death::CountAlivePlayers() {
    state->_alivePlayers.clear();
    for (const engine::Ref<Actor>& player : Actor_Player::players()) {
        Actor* actor = player.Get();
        if (!actor) continue;
        const auto* health = actor->GetBehaviour<Actor_HealthAndDeath>();
        if (health && !health->dead()) state->_alivePlayers.emplace_back(actor);
    }
}

engine::Routine Death::DeathRoutine() {
    for (;;) {
        if (!Actor_Player::players().empty()) {
            CountAlivePlayers();
            if (state->_alivePlayers.empty() && !state->_allPlayersDead) {
                state->_allPlayersDead = true;
                state->_allPlayersDieEvent.Invoke();
                co_await engine::WaitSeconds{kResetDelay};
                state->_allPlayersDead = false;
                state->_allPlayersResetEvent.Invoke();
                // Gives listeners time to revive the players; counting at once could find them
                // still dead and announce again.
                co_await engine::WaitSeconds{kResetDelay};
            }
        } else {
            state->_allPlayersDead = false;
        }
        co_await engine::NextFrame{};
    }
}
