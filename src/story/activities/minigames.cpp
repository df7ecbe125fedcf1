#include "story/activities/minigames.h"

#include "engine/core/log.h"

engine::ManagerState<Minigames::State> Minigames::state;

void Minigames::StartMinigame(Minigame* minigame) {
    if (!minigame || minigame->IsDestroyed()) {
        engine::Log::Error("Minigames.StartMinigame was given no minigame; nothing was started.");
        return;
    }
    if (Minigame* running = state->_currentMinigame.Get()) running->Cancel();
    state->_currentMinigame = minigame;
    minigame->Initialize();
    state->_minigameStartedEvent.Invoke(minigame);
}
