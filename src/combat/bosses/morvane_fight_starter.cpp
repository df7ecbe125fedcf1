/*
 * Runs the configured list of game event triggers when the component starts.
 */
#include "combat/bosses/morvane_fight_starter.h"

#include "foundation/gameevents/game_event_manager.h"

void MorvaneFight_Starter::Start() {
    Corvo::Common::GameEvents::GameEventManager::ExecuteTriggerList(_fightStartTriggers);
}
