/*
 * Switches a list of platform objects on or off one at a time in a routine, and a newer call
 * replaces the one still running.
 */
#include "combat/bosses/miniboss_level_controller.h"

#include "engine/runtime/routines.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"

using Corvo::Common::GameEvents::GameEventManager;

void Miniboss_LevelController::ShowPlatforms() {
    Run(true);
}

void Miniboss_LevelController::HidePlatforms() {
    GameEventManager::ExecuteTriggerList(_hitEvents);
    Run(false);
}

void Miniboss_LevelController::Run(bool shown) {
    // Two sequences at once would fight over the same platforms; the later call wins.
    StopRoutine(_sequence);
    _sequence = StartRoutine(Sequence(shown));
}

bool Miniboss_LevelController::running() const {
    return engine::Routines::IsRunning(_sequence);
}

engine::Routine Miniboss_LevelController::Sequence(bool shown) {
    for (const engine::Ref<engine::GameObject>& entry : _levelObjects) {
        // An entry without an object is skipped but still takes its wait, so the others keep their
        // timing.
        if (engine::GameObject* platform = entry.Get()) platform->SetActive(shown);
        // The wait follows the last platform too: with 4 entries at 0.5 s the last switches after
        // about 1.5 s, and running() stays true until about 2 s.
        co_await engine::WaitSeconds{_waitTimePerPlatform};
    }
}
