/*
 * Fires the stored trigger after the base start has run.
 */
#include "story/conversations/con_act_game_event.h"

void ConAct_GameEvent::StartAction() {
    ConversationAction::StartAction();
    _gameEventTrigger.Trigger(true);
}
