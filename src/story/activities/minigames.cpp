#include "story/activities/minigames.h"

#include "engine/core/log.h"
#include "engine/runtime/startup.h"

namespace {
const engine::StaticReset kReset(&Minigames::ResetState);
}

void Minigames::StartMinigame(Minigame* minigame) {
    if (!minigame || minigame->IsDestroyed()) {
        engine::Log::Error("Minigames.StartMinigame was given no minigame; nothing was started.");
        return;
    }
    if (Minigame* running = _currentMinigame.Get()) running->Cancel();
    _currentMinigame = minigame;
    minigame->Initialize();
    _minigameStartedEvent.Invoke(minigame);
}

void Minigames::ResetState() {
    _currentMinigame = nullptr;
    _minigameStartedEvent.RemoveAllListeners();
}
