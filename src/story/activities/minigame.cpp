/*
 * Saves the selected mission at the start, clears the selection and gives it back at either end.
 * The triggers for each moment run last, after the selection has been dealt with.
 */
#include "story/activities/minigame.h"

#include "foundation/gameevents/game_event_manager.h"
#include "story/missions/missions.h"

using Corvo::Common::GameEvents::GameEventManager;

void Minigame::Initialize() {
    // Has to be read before the selection is cleared, or null would be remembered.
    _cachedSelectedMission = Missions::selectedMission();
    Missions::SetSelectedMission(nullptr);
    GameEventManager::ExecuteTriggerList(_triggersOnStart);
}

void Minigame::RestoreSelectedMission() {
    Missions::SetSelectedMission(_cachedSelectedMission.Get());
}

void Minigame::Cancel() {
    RestoreSelectedMission();
    GameEventManager::ExecuteTriggerList(_triggersOnCancel);
}

void Minigame::Complete() {
    RestoreSelectedMission();
    GameEventManager::ExecuteTriggerList(_triggersOnComplete);
}
