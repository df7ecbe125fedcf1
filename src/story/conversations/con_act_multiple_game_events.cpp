/*
 * Hands the whole trigger list to GameEventManager once the base start has run.
 */
#include "story/conversations/con_act_multiple_game_events.h"

#include "foundation/gameevents/game_event_manager.h"

void ConAct_MultipleGameEvents::StartAction() {
    ConversationAction::StartAction();
    Corvo::Common::GameEvents::GameEventManager::Execute(_gameEventTriggers);
}
